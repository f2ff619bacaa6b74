#include "tests/sdk/webview/sample_handler.h"
#include "tests/support/fake_page.h"
#include "tests/support/testing.h"

using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

struct PageBridge : testing::Test
{
    FakePage page;
    SampleHandler* handler = new SampleHandler(page.root());
};

TEST_F(PageBridge, AnswersACallExactlyOnceUnlessItsContextIsKept)
{
    for (const char* method : {"note", "publishAtOnce"})
        EXPECT_THAT(page.replies(page.start("sample", method)), ElementsAre(QJsonObject()));

    const QString call = page.start("sample", "keep");
    EXPECT_THAT(page.replies(call), IsEmpty());
    handler->answerKept(1);
    handler->answerKept(2);
    EXPECT_THAT(page.replies(call),
                ElementsAre(QJsonObject{{"key1", 1}}, QJsonObject{{"key2", 2}}));
}

TEST_F(PageBridge, ReachesNothingButPageMethods)
{
    const QString withOwnParameters = QString("internal(QString)") + QChar::Null;
    for (const QString& method : QStringList{"internal", "internal()", withOwnParameters,
                                             "deleteLater", "notASlot", "missing", ""})
        EXPECT_FALSE(page.root()->invoke("1", "sample", method, {})) << method.toStdString();
    EXPECT_FALSE(page.root()->invoke("1", "other", "echo", {}));
    EXPECT_EQ(handler->internalCalls, 0);
}

TEST_F(PageBridge, DropsRepliesAndEventsOnceThePageIsGone)
{
    KxWebViewJSApiHandler survivor(nullptr, page.root());
    delete page.root()->eventHandler();
    survivor.sendPageEvent("event", QString("lost"));

    EXPECT_THAT(page.replies(page.start("sample", "destroyRoot")), IsEmpty());
    survivor.sendPageEvent("event", QString("lost"));
    EXPECT_EQ(survivor.jsObject(), nullptr);
    EXPECT_THAT(page.eventNames(), IsEmpty());
}

} // namespace
