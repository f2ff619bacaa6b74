/*
 * Follows the main panel through failures of its page and through the requests that a working page
 * makes. A page that times out, stops beating or loses its process is reloaded up to three times,
 * after which the error page shows. The count starts over only when a page has been ready for the
 * steady period, so several tests either set that period or rely on its being longer than the
 * test. The remaining tests cover login, links, the script handlers and the device selector.
 */
#include "sdk/os/system_message.h"
#include "sdk/uikit/device_selector_dlg.h"
#include "tests/ui/panels/panel_fixture.h"
#include "ui/main_panel/root_object.h"

#include <QElapsedTimer>
#include <QWebEngineView>

#include <csignal>

using namespace Testing;
using testing::ElementsAre;
using testing::SizeIs;
using Fields = KDcInfoC::Fields;
using View = KWebPanel::View;

namespace {

struct MainPanel : PanelTest
{
    /// Lets the real page report ready, and counts how often it has.
    KRelvanePanelWidget* loadWorkingPage()
    {
        // Has to be set before the panel is created, since the panel loads its page right away.
        setPageScript("clientAPI.call('relvane', 'pageReady');");
        KRelvanePanelWidget* panel = createMainPanel();
        QObject::connect(panel, &KRelvanePanelWidget::sigWebLoadFinish, [this] { ++loads; });
        EXPECT_TRUE(waitUntil([&] { return loads == 1; }));
        return panel;
    }

    /// Kills the process that runs the page, as a crash would, and waits until the page is back
    /// or the error page shows.
    static void killPage(KRelvanePanelWidget* panel, const int& loads)
    {
        const qint64 renderer = panel->findChild<QWebEngineView*>()->page()->renderProcessPid();
        // A pid of 0 means that no render process is running, and kill() with 0 would hit the
        // whole process group, the test included.
        ASSERT_GT(renderer, 0);
        // The counter is passed by reference, so the wait below sees it grow while events are
        // processed. This copy is what it is compared with.
        const int before = loads;
        ASSERT_EQ(kill(static_cast<pid_t>(renderer), SIGKILL), 0);
        ASSERT_TRUE(
            waitUntil([&] { return loads > before || panel->currentView() == View::Error; }));
    }

    int loads = 0;
};

TEST_F(MainPanel, APageThatNeverReportsReadyIsReloadedThreeTimesAndThenGivenUp)
{
    // One second per attempt keeps the test short, as it waits through four timeouts.
    manager.configure(featureConfig, {{"webTimeoutSec", 1}});
    KRelvanePanelWidget* panel = createMainPanel();
    panel->showPanel(true, "test");
    EXPECT_EQ(panel->currentView(), View::Skeleton);

    ASSERT_TRUE(waitUntil([&] { return panel->currentView() == View::Error; }));
    EXPECT_EQ(host().log.count("KRelvanePanelWidget::autoReloadWeb: errorCount:"), 3);
    // Four timeouts for three reloads: the first load and each reload time out once, and the last
    // one leads to the error page.
    EXPECT_EQ(host().usage.of("file_tranfer_error"),
              QVector<Fields>(4, {{"operation", "3"}, {"error", "1"}}).toList());

    setPageScript("clientAPI.call('relvane', 'pageReady');");
    click(panel, "refresh");
    EXPECT_THAT(host().usage.of("file_tranfer_errorclick"),
                ElementsAre(Fields{
                    {"pagetype", "load_web_timeout"}, {"btntype", "btn_reload"}, {"ver", "1"}}));
    // The click only starts the load. The error page stays until the new page reports ready.
    EXPECT_EQ(panel->currentView(), View::Error);
    EXPECT_TRUE(waitUntil([&] { return panel->currentView() == View::Page; }));
    EXPECT_TRUE(panel->isWebLoaded());
}

TEST_F(MainPanel, OnlyAPageThatReportsReadyEarnsThreeMoreReloads)
{
    KRelvanePanelWidget* panel = createMainPanel();
    // Here a page that is ready has stayed up long enough.
    panel->setSteadyPeriod({});
    panel->showPanel(true, "test");
    // These two timeouts use up two of the three reloads. If pageReady() did not restore them, the
    // second missed heartbeat below would already end on the error page.
    panel->onLoadWebTimeout();
    panel->onLoadWebTimeout();
    pageReady();

    for (int reload = 0; reload < 3; ++reload)
        panel->onHeartbeatTimeout();
    EXPECT_FALSE(panel->isWebLoaded());
    // During a reload the panel still shows the page view, although the page no longer counts as
    // loaded.
    EXPECT_EQ(panel->currentView(), View::Page);
    panel->onHeartbeatTimeout();
    EXPECT_EQ(panel->currentView(), View::Error);

    click(panel, "close");
    EXPECT_FALSE(panel->isVisible());
    // The click is recorded with the cause of the last failure, not with the timeouts from the
    // beginning.
    EXPECT_EQ(host().usage.of("file_tranfer_errorclick").value(0)["pagetype"], "heartbeat_timeout");
}

TEST_F(MainPanel, APageWhoseProcessDiesIsReloadedUntilItsReloadsAreUsedUp)
{
    KRelvanePanelWidget* panel = loadWorkingPage();
    panel->showPanel(true, "test");
    const qint64 renderer = panel->findChild<QWebEngineView*>()->page()->renderProcessPid();
    ASSERT_GT(renderer, 0);
    kill(static_cast<pid_t>(renderer), SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return loads == 2; }));
    EXPECT_EQ(host().usage.of("file_tranfer_ceferror").value(0)["ceferrorcode"], "3");
    // The real crash used the first reload, so two are left for the deaths that follow.
    EXPECT_EQ(host().log.count("KRelvanePanelWidget::autoReloadWeb: errorCount:1"), 1);

    // A page that dies again and again, before it is ready: the reload that has brought it back
    // once is not given back by the short time it was up.
    setPageScript("");
    auto* container = panel->findChild<KxWebViewContainer*>();
    // The first two of these deaths use the remaining reloads and the third gives up. The fourth
    // must not start another one, so the log count stays at 3.
    for (int death = 0; death < 4; ++death)
        emit container->renderProcAbnormalTerminate(
            KxWebViewRenderProcessAbnormalTermination::Crashed);
    ASSERT_TRUE(waitUntil([&] { return panel->currentView() == View::Error; }));
    EXPECT_EQ(host().log.count("KRelvanePanelWidget::autoReloadWeb: errorCount:"), 3);
    click(panel, "close");
    EXPECT_EQ(host().usage.of("file_tranfer_errorclick").value(0)["pagetype"],
              "render_process_gone");
}

TEST_F(MainPanel, APageWhoseProcessDiesSoonAfterEachReadyEndsOnTheErrorPage)
{
    KRelvanePanelWidget* panel = loadWorkingPage();
    panel->showPanel(true, "test");

    int deaths = 0;
    // The limit of 8 ends the loop even if the error page never comes. ASSERT_NO_FATAL_FAILURE is
    // needed because a failed assertion inside killPage returns only from that function.
    for (; deaths < 8 && panel->currentView() != View::Error; ++deaths)
        ASSERT_NO_FATAL_FAILURE(killPage(panel, loads));
    EXPECT_EQ(panel->currentView(), View::Error);
    // Three deaths are answered with a reload and the fourth with the error page. The page was
    // thus ready four times: once at first and once after each reload.
    EXPECT_EQ(deaths, 4);
    EXPECT_EQ(loads, 4);
    EXPECT_EQ(host().log.count("KRelvanePanelWidget::autoReloadWeb: errorCount:"), 3);
    EXPECT_THAT(host().usage.of("file_tranfer_ceferror"), SizeIs(4));
}

TEST_F(MainPanel, APageWhoseProcessDiesNowAndThenComesBackEachTime)
{
    KRelvanePanelWidget* panel = loadWorkingPage();
    constexpr std::chrono::milliseconds steady(500);
    panel->setSteadyPeriod(steady);
    QElapsedTimer up;
    up.start();
    // Restarts the clock at each ready report, so it measures how long the current page has been
    // up and not the time since the test began.
    QObject::connect(panel, &KRelvanePanelWidget::sigWebLoadFinish, [&] { up.start(); });

    for (int death = 1; death <= 5; ++death) {
        // Outlasting the steady period is what gives the reloads back. Five deaths are more than
        // the three reloads that a page without it would have.
        ASSERT_TRUE(waitUntil([&] { return up.hasExpired(steady.count()); }));
        ASSERT_NO_FATAL_FAILURE(killPage(panel, loads));
        ASSERT_EQ(loads, death + 1);
    }
    EXPECT_EQ(panel->currentView(), View::Page);
    // Each reload is logged as the first one, which shows that the count started over after every
    // steady stretch.
    EXPECT_EQ(host().log.count("KRelvanePanelWidget::autoReloadWeb: errorCount:1"), 5);
}

TEST_F(MainPanel, AHeartbeatAskedForBeforeTheConfigurationIsWatchedOnceItIsSwitchedOn)
{
    loadWorkingPage();
    page->call("relvane", "regHeartbeatMonitor", {{"interval", 1000}});
    // The request is turned down for now, but its interval must be remembered: the page does not
    // ask again after the switch below.
    EXPECT_EQ(host().log.count("heart beat is close"), 1);

    manager.configure(featureConfig, {{"relvane_heart_beat", true}});
    EXPECT_EQ(host().log.count("heart beat is open interval = 1000"), 1);
    // The page never beats.
    EXPECT_TRUE(waitUntil([&] { return loads == 2; }));

    // A configuration that comes again does not restart a watchdog that has timed out.
    manager.configure(featureConfig, {{"relvane_heart_beat", true}});
    // The search text leaves out the interval, so it would also count a restart with a different
    // one.
    EXPECT_EQ(host().log.count("heart beat is open"), 1);
}

TEST_F(MainPanel, UnlockingReloadsOnlyAFailedPage)
{
    KRelvanePanelWidget* panel = createMainPanel();
    pageReady();
    zvort::os::deliver(zvort::os::SystemMessage::Unlock);
    EXPECT_TRUE(panel->isWebLoaded());

    // Uses up the reloads without waiting for real timeouts, until the panel gives up.
    while (panel->currentView() != View::Error)
        panel->onLoadWebTimeout();
    setPageScript("clientAPI.call('relvane', 'pageReady');");
    zvort::os::deliver(zvort::os::SystemMessage::Unlock);
    // Two unlocks were delivered but only one began a reload, so the first one left the working
    // page alone.
    EXPECT_EQ(host().log.count("KRelvanePanelWidget::onSessionUnlock: begin"), 1);
    EXPECT_TRUE(waitUntil([&] { return panel->currentView() == View::Page; }));
}

TEST_F(MainPanel, HidesAtLogoutAndReloadsAfterTheNextLogin)
{
    KRelvanePanelWidget* panel = loadWorkingPage();
    panel->showPanel(true, "test");

    host().cloud.signOut();
    EXPECT_FALSE(panel->isVisible());
    host().cloud.signIn("u2");
    // Signing out only hides the panel; the second load belongs to the next user's login.
    EXPECT_TRUE(waitUntil([&] { return loads == 2; }));
}

TEST_F(MainPanel, OpensOnlyLinksToHostsThatThePageHasNamed)
{
    KRelvanePanelWidget* panel = createMainPanel();
    const auto name = [&](const char* hosts) -> QJsonValue {
        return page->call("relvane", "setInternalHosts", {{"hosts", hosts}})["result"];
    };
    EXPECT_EQ(name(""), false);
    // The empty part between the two commas is skipped, whereas a list without a single host is
    // refused.
    EXPECT_EQ(name("a.example,,b.example"), true);
    // Adds to the hosts named before instead of replacing them: a link to a.example still opens
    // below.
    EXPECT_EQ(name("c.example"), true);

    auto* container = panel->findChild<KxWebViewContainer*>();
    // Only the first address has a named host. In the second the name is just the beginning of a
    // longer host, and in the third it is the user part in front of the host "evil".
    for (const char* url : {"https://a.example/x?y=%20", "https://a.example.evil/",
                            "https://a.example@evil/", "file:///etc/passwd", ""})
        emit container->linkClicked({QUrl(url)});
    // Popup windows go through the same check of hosts as clicked links.
    emit container->cefPopupWindow({QUrl("https://c.example/")});
    EXPECT_THAT(host().uris.opened.all(),
                ElementsAre("https://a.example/x?y=%20", "https://c.example/"));
}

TEST_F(MainPanel, RegistersItsHandlersOnceEvenWithoutAContainer)
{
    KRelvaneJsObj root(nullptr, nullptr);
    root.initHandlers();
    // The second call must find the handlers in place, otherwise the root object would have eight
    // children of this type.
    root.initHandlers();
    EXPECT_THAT(root.findChildren<KxWebViewJSApiHandler*>(), SizeIs(4));
    for (const char* name :
         {"relvane", "relvane.deviceSelector", "softbus.communicator", "devicecenter.external"})
        EXPECT_NE(root.handler(name), nullptr) << name;
}

TEST_F(MainPanel, PassesOnDraggedFilesAndSkinChanges)
{
    const KRelvanePanelWidget* panel = createMainPanel();
    emit panel->findChild<KxWebViewContainer*>()->dragEnter({"/a"});
    emit KRelvaneMgr::skin()->skinChanged();
    // The exact list also fixes the order and rules out further events.
    EXPECT_THAT(page->eventNames(), ElementsAre("event.softbuss.file.drag", "event.skin.change"));
}

TEST_F(MainPanel, UsesTheDeviceSelectorAsSoonAsItsAddonIsThere)
{
    KRelvanePanelWidget* panel = createMainPanel();
    // Away from the screen's origin, page and screen coordinates differ, so the position check
    // below notices a missing conversion.
    panel->move(100, 50);
    panel->showPanel(true, "test");
    const auto open = [&](int x) {
        return page->call("relvane.deviceSelector", "open", {{"pageX", x}, {"pageY", 20}});
    };
    // Without the addon the call still succeeds, and the empty id tells the page that there is no
    // selector.
    EXPECT_EQ(open(10), (QJsonObject{{"result", true}, {"selectorId", ""}, {"callstatus", "ok"}}));

    installAddon("zvodeviceselector");
    const QJsonValue id = open(10)["selectorId"];
    EXPECT_NE(id, "");
    // Opening again moves the selector that is already there and keeps its id.
    EXPECT_EQ(open(30)["selectorId"], id);
    auto* selector = panel->findChild<IKDeviceSelectorDlg*>();
    EXPECT_EQ(selector->pos(), panel->mapToGlobal({30, 20}));

    emit selector->sigSelectDevice(R"({"deviceId":"phone"})");
    EXPECT_EQ(page->call("relvane.deviceSelector", "close")["result"], true);
    const QString event = "event.relvane.deviceselector.";
    EXPECT_THAT(page->eventsOf(event + "selectdevice"),
                ElementsAre(QJsonObject{{"deviceId", "phone"}, {"selectorId", id}}));
    // One event each: the second open() moved a visible selector and must not be announced as
    // another appearance.
    for (const char* name : {"onshow", "onhide"})
        EXPECT_THAT(page->eventsOf(event + name), ElementsAre(QJsonObject{{"selectorId", id}}));

    // The panel has to survive being deleted with the selector open.
    open(10);
}

} // namespace
