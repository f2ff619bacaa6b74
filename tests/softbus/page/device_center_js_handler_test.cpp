#include "softbus/page/device_center_js_handler.h"

#include "tests/support/fake_page.h"
#include "tests/support/testing.h"

using namespace Testing;
using KDeviceCenter::External::KDeviceCenterJSHandler;
using testing::ElementsAre;

namespace {

constexpr char name[] = "devicecenter.external";

QJsonObject result(bool success, bool data)
{
    return {{"success", success}, {"data", data}};
}

struct DeviceCenterHandler : testing::Test
{
    DeviceCenterHandler() { page.add(name, new KDeviceCenterJSHandler(page.root(), page.root())); }

    FakePage page;
};

TEST_F(DeviceCenterHandler, EachPendingCallGetsItsOwnAnswerOnce)
{
    QStringList ids;
    for (const char* method : {"support", "show", "hide", "close"})
        ids += page.start(name, method, {{"source", "menu"}});

    using Args = QMap<QString, QString>;
    const QList<CloudCall> calls = host().cloud.callsOf("requestDeviceCenter");
    ASSERT_EQ(calls.size(), 4);
    EXPECT_EQ(calls[0].args, (Args{{"operate", "support"}}));
    EXPECT_EQ(calls[1].args, (Args{{"operate", "show"}, {"source", "menu"}}));
    EXPECT_EQ(calls[2].args, (Args{{"operate", "hide"}}));
    EXPECT_EQ(calls[3].args, (Args{{"operate", "close"}}));

    calls[2].fail();
    calls[1].reply({}, 5);
    calls[0].reply();
    calls[0].fail();
    drainEvents();
    EXPECT_THAT(page.replies(ids[0]), ElementsAre(result(true, true)));
    EXPECT_THAT(page.replies(ids[1]), ElementsAre(result(true, false)));
    EXPECT_THAT(page.replies(ids[2]), ElementsAre(result(false, true)));
    EXPECT_THAT(page.replies(ids[3]), ElementsAre());
}

TEST_F(DeviceCenterHandler, CallThatTheHostDeclinesFailsAtOnce)
{
    host().cloud.issuesRequests = false;
    EXPECT_THAT(page.replies(page.start(name, "show")), ElementsAre(result(false, false)));
}

} // namespace
