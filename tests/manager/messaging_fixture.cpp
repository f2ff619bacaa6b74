/*
 * Prepares an installation, starts the manager in it and gives the tests their ways in and out.
 * Input goes through broadcast() and reply(), which settle before they return, so stored(),
 * shownTexts(), toastLines() and the like can be read right after. What the page was sent can be
 * read only after loadPage(), which creates the page object.
 */
#include "tests/manager/messaging_fixture.h"

#include "sdk/runtime/dirs.h"
#include "ui/main_panel/panel_widget.h"
#include "utils/settings.h"

#include <QFile>

using KRelvane::Msg::KMsg;

namespace Testing {

namespace {

// Works for a list of objects as well as for a JSON array, since both give elements that convert
// to QJsonValue. A message without text adds an empty string, so the positions stay aligned.
template<typename Range>
QStringList textsOf(const Range& msgs)
{
    QStringList texts;
    for (const QJsonValue msg : msgs)
        texts.append(msg["text"].toString());
    return texts;
}

} // namespace

MessagingTest::Installation::Installation(Pulling pulling)
{
    zvort::dirs::Layout layout = zvort::dirs::layout();
    // Just the frameworks directory is redirected, to a folder of the test host; the rest of the
    // layout stays as it was.
    layout.frameworks = host().path("suite");
    zvort::dirs::setLayout(layout);
    const QString resources = "/addons/zvorelvane/mui/default/";
    writeFile(layout.frameworks + resources + "html/index.html", "<p>");
    QFile::link(builtPath("lib") + resources + "icons_svg.data",
                layout.frameworks + resources + "icons_svg.data");

    host().plugins.paths["softbusfeature"] = "installed";
    KUtils::setPullMsgSwitch(pulling == Pulling::On, true);
}

MessagingTest::MessagingTest(Pulling pulling)
    : m_installation(pulling)
{
    // The desktop shows each toast, and names it.
    bus.handle(Operations::ShowToast, [](const BusRequest& request) {
        // A task id of -1 asks for a new toast, any other id updates one. The answer is sent as
        // progress, which leaves the request open for a later click.
        const int shownOrUpdated = request.taskId == -1 ? 1 : 2;
        request.progress(compactJson(
            {{"toastId", request.replyTaskId}, {"action", ""}, {"reason", shownOrUpdated}}));
    });
    settle();
}

void MessagingTest::loadPage()
{
    manager->ensurePanel("test", false);
    // The script object is a child of the panel, so it can be looked up only after ensurePanel().
    page = std::make_unique<FakePage>(manager->panel()->findChild<KxWebViewAsynJSObject*>());
    // The view starts its load timer by a queued call; a page that reported first would be
    // reloaded.
    drainEvents();
    manager->panel()->onWebLoadFinish();
}

void MessagingTest::activatePanel()
{
    manager->showRelvane("test", {});
    // Activation comes later than the call. A failed ASSERT leaves just this helper, and the
    // calling test goes on.
    ASSERT_TRUE(waitUntil([this] { return manager->isPanelActive(); }));
}

bool MessagingTest::isPanelVisible() const
{
    return manager->panel() && manager->panel()->isVisible();
}

void MessagingTest::broadcast(const QString& text)
{
    host().cloud.broadcast(text);
    settle();
}

void MessagingTest::reply(const Operation& operation, const QString& body)
{
    bus.next(operation).reply(body);
    settle();
}

void MessagingTest::settle()
{
    // The bus goes first, so that the manager can still deal with what the bus delivers.
    bus.flush();
    manager.settle();
}

QList<KMsg> MessagingTest::stored() const
{
    using namespace KRelvane;
    // Reads at most 1000 messages, so a test that stores more would not see them all.
    const QVariantMap result =
        KRelvaneMgr::storage()->runTaskSync(StoreTask::QueryLastMsgs, {{StoreKey::count, 1000}});
    return result[StoreKey::msgList].value<QList<KMsg>>();
}

QStringList MessagingTest::storedTexts() const
{
    QStringList texts;
    for (const KMsg& msg : stored())
        texts.append(msg.text);
    return texts;
}

QStringList MessagingTest::shownTexts() const
{
    return textsOf(shownMsgs());
}

QList<QStringList> MessagingTest::historyPages() const
{
    QList<QStringList> pages;
    for (const QJsonObject& event : page->eventsOf("event.softbuss.query.msg"))
        pages.append(textsOf(event["msgs"].toArray()));
    return pages;
}

QStringList MessagingTest::toastLines() const
{
    QStringList lines;
    // Updates of a toast count as well, each with a line of its own.
    for (const BusRequest& request : bus.requestsOf(Operations::ShowToast))
        lines.append(request.json()["textFields"].toArray().at(1).toString());
    return lines;
}

QStringList MessagingTest::acknowledged()
{
    QStringList spans;
    for (const CloudCall& call : host().cloud.callsOf("sendRelvaneHandleMsg"))
        spans.append(call.args["cursor"] + '-' + call.args["lastCursor"]);
    return spans;
}

} // namespace Testing
