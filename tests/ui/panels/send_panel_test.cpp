/*
 * Checks where the send panel is placed, when it shows its page or an error, how it closes and
 * what its script handler answers. Handler calls made by the tests come through the FakePage of
 * the newest panel, while the web view runs whatever app.js holds when it loads. A test that needs
 * the web page to act therefore sets the script before the panel opens or is refreshed.
 */
#include "tests/ui/panels/panel_fixture.h"
#include "ui/send_panel/placement.h"
#include "ui/send_panel/root_object.h"
#include "ui/send_panel/shadow_widget.h"

using namespace Testing;
using testing::IsEmpty;
using View = KWebPanel::View;

namespace {

using SendPanel = PanelTest;

TEST(SendPanelPlacement, StaysInTheWorkAreaAndOffItsAnchor)
{
    // The panel's right edge meets the anchor's: 500 + 40 - 300 = 240, and its top lies 9 below
    // the anchor's end at 120. For the anchor at y 700 it would end at 1129, so it moves up to 800
    // - 400 = 400, covers the anchor and goes left to 201. The anchor at y 800 starts just below
    // the panel's last row, 799, so x stays 240. For the anchor at x 10 the sum is -250 and
    // becomes 0, or 49, at the anchor's right side, if the panel would cover it.
    const std::pair<QRect, QPoint> cases[] = {
        {{500, 100, 40, 20}, {240, 129}}, // Room enough.
        {{500, 700, 40, 20}, {201, 400}}, // Pushed up over it, so to its left.
        {{500, 800, 40, 20}, {240, 400}}, // Pushed up, but clear of it.
        {{10, 100, 40, 20}, {0, 129}},    // Pushed right, but clear of it.
        {{10, 700, 40, 20}, {49, 400}},   // No room on its left either.
    };
    for (const auto& [anchor, corner] : cases) {
        EXPECT_EQ(placeUnderAnchor({300, 400}, anchor, {0, 0, 1000, 800}),
                  QRect(corner, QSize(300, 400)))
            << anchor.x() << ',' << anchor.y();
    }
}

TEST_F(SendPanel, TakesItsSizeAndPlaceFromItsSource)
{
    // The wide panel is centred on the anchor: 400 + 100 / 2 - 426 / 2 = 237. The usage record
    // keeps the source as it was spelled, except that both zvowebdoc sources are reported as
    // new_share_panel.
    const std::tuple<QString, bool, QRect, QString> cases[] = {
        {"NEW_SHARE_PANEL", false, {237, 0, 426, 397}, "NEW_SHARE_PANEL"},
        {"new_share_panel", true, {129, 140, 328, 386}, "new_share_panel"},
        {"zvowebdoc_homemenu_share", false, {237, 0, 426, 397}, "new_share_panel"},
        {"ZVOWEBDOC_COMPONENT_SHARE", false, {154, 110, 328, 386}, "new_share_panel"},
        {"ribbon", false, {164, 161, 328, 386}, "ribbon"},
    };
    for (const auto& [source, component, geometry, reported] : cases) {
        SCOPED_TRACE(source.toStdString());
        const auto panel = openSendPanel({{"src", source},
                                          {"component", component},
                                          {"posX", 400},
                                          {"posY", 100},
                                          {"posWidth", 100},
                                          {"posHeight", 50}});
        EXPECT_EQ(panel->geometry(), geometry);
        // The panels of all passes report into the same record, so the last entry is the one of
        // this pass.
        EXPECT_EQ(host().usage.of("sendtomydevice_click").last()["source"], reported);
    }
}

TEST_F(SendPanel, ShowsItsRealPageWhenThatAsksAndLetsItCloseTheWindow)
{
    setPageScript(R"(
        clientAPI.on("event.softbuss.deactivate.panel", () => clientAPI.call("", "closeWindow"));
        if (location.hash === "#/send") clientAPI.call("relvane.sendmydevice", "hideSkeletonLoad");
    )");
    const auto panel = openSendPanel();
    ASSERT_TRUE(waitUntil([&] { return panel->currentView() == View::Page; }));

    // In this view closing is left to the page: it hears the deactivate event and calls
    // closeWindow, so the window is still visible right after the call.
    panel->closePanel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(waitUntil([&] {
        drainEvents();
        return !panel && windows<KSendMyDeviceShadowWidget>().isEmpty();
    }));
}

TEST_F(SendPanel, GivesUpOnAPageThatIsLateOrFallsSilent)
{
    manager.configure(featureConfig, {{"webTimeoutSec", 1}});
    const auto panel = openSendPanel();
    // This call comes from the FakePage; the web page itself runs an empty script and stays
    // silent, so the panel still ends in the error view.
    callSendHandler("hideSkeletonLoad");
    ASSERT_TRUE(waitUntil([&] { return panel->currentView() == View::Error; }));

    // The script has to be replaced before the refresh, which loads it anew.
    setPageScript("clientAPI.call('relvane.sendmydevice', 'hideSkeletonLoad');");
    click(panel, "refresh");
    ASSERT_TRUE(waitUntil([&] { return panel->currentView() == View::Page; }));

    // The interval is not a number, yet the monitor still runs out and brings the error view back.
    callSendHandler("regHeartbeatMonitor", {{"interval", "soon"}});
    ASSERT_TRUE(waitUntil([&] { return panel->currentView() == View::Error; }));
    EXPECT_THAT(host().usage.of("file_tranfer_error"), IsEmpty());

    // No page script listens for the deactivation here, so from the error view the panel has to
    // close without its page.
    panel->closePanel();
    drainEvents();
    EXPECT_FALSE(panel);
}

TEST_F(SendPanel, EveryOneClosesWhenTheAccountChanges)
{
    openSendPanel();
    openSendPanel();
    // This reaches only the second panel, so one panel that is still loading and one whose page
    // has reported must both close.
    callSendHandler("hideSkeletonLoad");
    emit host().account.currentAccountChanged();
    drainEvents();
    EXPECT_THAT(windows<KSendMyDevicePanel>(), IsEmpty());
}

TEST_F(SendPanel, TellsItsPageWhatTheHostGaveAndPassesItsWishesOn)
{
    const QJsonObject params{{"src", "menu"}, {"component", true}, {"unused", QJsonArray{1, "x"}}};
    openSendPanel(params.toVariantMap());
    EXPECT_EQ(callSendHandler("getSource")["result"], "menu");
    EXPECT_EQ(callSendHandler("isComponentShare")["result"], true);
    EXPECT_EQ(callSendHandler("getBasicInfo"),
              (QJsonObject{{"result", true}, {"basicInfo", params}}));
    EXPECT_EQ(callSendHandler("getSendingShowTime")["result"], 2000);
    EXPECT_EQ(page->call("", "getCurSkin")["errormsg"], "className is empty");

    EXPECT_EQ(callSendHandler("showToastTip", {{"type", "ok"}, {"text", "Sent"}})["result"], true);
    // QJsonObject keeps its keys sorted, so text comes before type although the call gave them the
    // other way round. value(0) yields an empty entry if nothing was pushed, so the check fails
    // without a crash.
    EXPECT_EQ(host().push.messages.all().value(0).params.value("showToastTipBySendMyDevice"),
              R"({"text":"Sent","type":"ok"})");
    callSendHandler("showRelvane");
    EXPECT_EQ(host().cloud.callsOf("showRelvaneDlg").value(0).args["src"], "sendtomydevicesend");
}

TEST_F(SendPanel, ItsHandlerAnswersWithoutPanelOrManager)
{
    manager.quit();
    KSendMyDeviceJsObj root(nullptr, nullptr);
    page = std::make_unique<FakePage>(&root);

    for (const char* method : {"getSource", "isComponentShare"})
        EXPECT_EQ(callSendHandler(method), QJsonObject()) << method;
    for (const char* method :
         {"getBasicInfo", "sendSelectDevice", "cancelSend", "showToastTip", "getSendingShowTime"})
        EXPECT_EQ(callSendHandler(method), (QJsonObject{{"result", false}})) << method;
    EXPECT_EQ(callSendHandler("getQvdHeartbeatTimeoutSec")["result"], 0);
    EXPECT_TRUE(host().log.contains("KSendMyDeviceJsHandle::getSource: myDevice is null"));
}

TEST_F(SendPanel, ReadsTheQrScanSwitchOrSaysWhatIsMissing)
{
    const auto item = [](const QList<KQvdcombData::Pointer>& children) {
        return std::make_shared<const KQvdcombData>(QJsonObject(), children);
    };
    const auto failure = [](const char* text) {
        return QJsonObject{{"result", false}, {"errorMsg", text}};
    };
    const auto success = [](bool on) {
        return QJsonObject{{"result", true}, {"errorMsg", "no error"}, {"qr_scan_enabled", on}};
    };
    // The number 1 does not count as on; only a JSON true does.
    const std::pair<KQvdcombData::Pointer, QJsonObject> cases[] = {
        {nullptr, failure("module group does not exist")},
        {item({}), failure("no modules")},
        {item({nullptr}), failure("module null ptr")},
        {KQvdcombData::makeItem({{"enabled", 1}}), success(false)},
        {KQvdcombData::makeItem({{"enabled", true}}), success(true)},
    };
    // One panel serves all the cases, which shows that the switch is read at each call and not
    // kept from the opening.
    openSendPanel();
    for (const auto& [data, reply] : cases) {
        host().config.setItem(61565, data);
        EXPECT_EQ(callSendHandler("getQRScanSwitch"), reply);
    }
    host().remove(&KHostServices::cloudConfig);
    EXPECT_EQ(callSendHandler("getQRScanSwitch"), failure("zvoqvdcomb nullptr"));
}

} // namespace
