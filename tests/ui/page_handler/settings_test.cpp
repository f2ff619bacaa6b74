/*
 * Checks when the page is offered a desktop shortcut, and how settings, switches and the heartbeat
 * monitor reach it. A test sets configuration values on the running manager and then calls the
 * handler, whose answer depends on them. Whether a shortcut is offered also depends on what was
 * recorded for earlier offers, so the order of calls within a test matters.
 */
#include "tests/ui/page_handler/handler_fixture.h"

#include "utils/settings.h"

#include <QDateTime>

using namespace Testing;

namespace {

struct PageShortcut : HandlerTest
{
    void configure(int openingFlag)
    {
        manager.configure(50337, {{"addShortcutBubbleMainSwitch", true},
                                  {"addShortcutBubblePopupInterval", 10},
                                  {"addShortcutBubbleFromOpenRelvane", openingFlag}});
    }

    /// The offer's number, or 0 for none. An offer is recorded as shown.
    int offer(const QString& from)
    {
        const QJsonObject reply = call("isShowAddShortcutPop", {{"from", from}});
        // A refused offer is not recorded, so asking in vain does not restart the pause.
        if (reply["result"].toBool())
            call("setAddShortcutPopShowTime", {{"from", from}});
        return reply["count"].toInt();
    }

    static void letMinutesPass(int minutes)
    {
        // Moves the recorded time into the past, in seconds, instead of waiting.
        KUtils::setAddShortcutBubbleFromSendPopupTime(QDateTime::currentSecsSinceEpoch()
                                                      - minutes * 60);
    }
};

} // namespace

TEST_F(PageShortcut, IsOfferedAfterASendTwiceWithAPause)
{
    EXPECT_EQ(offer("send_msg"), 0);
    configure(0);
    EXPECT_EQ(offer("send_msg"), 1);
    EXPECT_EQ(offer("send_msg"), 0);
    // The configured interval is 10 minutes: after 5 nothing is offered, after 11 the second offer
    // comes. After that, even a full pause brings no third.
    letMinutesPass(5);
    EXPECT_EQ(offer("send_msg"), 0);
    letMinutesPass(11);
    EXPECT_EQ(offer("send_msg"), 2);
    letMinutesPass(11);
    EXPECT_EQ(offer("send_msg"), 0);
}

TEST_F(PageShortcut, IsOfferedOnOpeningOnceForEachFlag)
{
    configure(0);
    EXPECT_EQ(offer("open_relvane"), 0);
    // A changed flag allows one more offer on opening, always with the number 3. Flag 0 allows
    // none.
    for (const int flag : {1, 2}) {
        configure(flag);
        EXPECT_EQ(offer("open_relvane"), 3);
        EXPECT_EQ(offer("open_relvane"), 0);
    }
}

TEST_F(PageShortcut, ResolvesOnceItIsCreated)
{
    writeFile(host().path("launcher"));
    // The launcher alone is not enough; the answer stays no until the shortcut has been created.
    EXPECT_EQ(call("resolveDesktopShortCut"), no);
    EXPECT_EQ(call("createDesktopShortCut"), yes);
    EXPECT_EQ(call("resolveDesktopShortCut"), yes);
    EXPECT_TRUE(
        readFile(host().path("Desktop/Ulvex Relvane.desktop")).contains("/relvane_shortcut"));
}

TEST_F(HandlerTest, SettingsAndSwitchesReachThePage)
{
    call("setPhoneFileGuideFlag", {{"flag", true}});
    EXPECT_EQ(call("getPhoneFileGuideFlag"), yes);

    manager.configure(12353, {{"relvane_addMobileDevice_emergency_switch", true}});
    // The switch has its own key, because result only tells whether it could be read.
    EXPECT_EQ(call("getQvdAddMobileDeviceEmergencySwitch"),
              json(R"({"result":true,"switch":true})"));
}

TEST_F(HandlerTest, HeartbeatIsWatchedOnlyWhenConfigured)
{
    call("regHeartbeatMonitor", {{"interval", 200}});
    EXPECT_TRUE(host().log.contains("heart beat is close"));

    bool timedOut = false;
    QObject::connect(handler, &KRelvaneJsHandle::sigHeartbeatTimeout, [&] { timedOut = true; });
    manager.configure(featureConfig, {{"relvane_heart_beat", true}});
    call("regHeartbeatMonitor", {{"interval", 200}});
    // The asked 200 ms is raised to 1000, so the timeout below takes at least a second.
    EXPECT_TRUE(host().log.contains("heart beat is open interval = 1000"));
    EXPECT_TRUE(waitUntil([&] { return timedOut; }));
}

TEST_F(HandlerTest, AHugeHeartbeatTimeOutKeepsItsLengthOnThePage)
{
    manager.configure(featureConfig,
                      {{"relvane_heart_beat", true}, {"relvane_heartbeatTimeoutSec", 4294968}});
    // As the page asks for it.
    const double seconds = call("getQvdHeartbeatTimeoutSec")["result"].toDouble();
    call("regHeartbeatMonitor", {{"interval", seconds * 1000}});
    // 4294968 s is 4294968000 ms, just over 2^32; cut to 32 bits it would be 704 ms. The interval
    // ends at 2147483000, the last whole second that fits a signed 32-bit integer.
    EXPECT_TRUE(host().log.contains("heart beat is open interval = 2147483000"));
}
