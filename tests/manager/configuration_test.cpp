/*
 * Checks how configuration items from the cloud become the manager's getters and the stored user
 * settings. Tests put items into the fake host, or hand one to the running manager through
 * configure(), and then read getters, settings and log. Covered are usable values, unusable ones
 * that must leave the defaults, limits on time-outs, a switch that is watched while running, the
 * order of start-up, and the age up to which messages may pop up.
 */
#include "sdk/runtime/settings.h"
#include "tests/support/running_manager.h"
#include "tests/support/testing.h"

#include <QDateTime>

using namespace Testing;

namespace {

// A key that was not written gives an invalid QVariant, which lets tests tell "not stored" from
// "stored as false".
QVariant deviceSetting(const QString& key)
{
    return zvort::KUlvexCloudSettings(QSettings::UserScope).value("usercenter/devices/" + key);
}

QVariant pluginSetting(const QString& key)
{
    return zvort::KPluginsSettings(QSettings::UserScope).value("zvorelvane/" + key);
}

// The time is local, as calendar days are.
qint64 dayAt(int daysFromToday, QTime time)
{
    return QDateTime(QDate::currentDate().addDays(daysFromToday), time).toSecsSinceEpoch();
}

} // namespace

TEST(Configuration, EveryItemReachesItsGettersAndSettings)
{
    const RunningManager manager;
    // These items are set before configure() is called, so that they are in place when the manager
    // loads.
    host().config.set(12353, {{"relvane_addMobileDevice_emergency_switch", true}});
    host().config.set(38488, {{"sending_show_time", 1500},
                              {"enableSendMyDevice", true},
                              {"disableSendToUlvexReport", true},
                              {"sendToUlvexFirstReportTimerSec", 30},
                              {"enableWin11MenuSendMyDevice", true}});
    host().config.set(50337, {{"addShortcutBubbleMainSwitch", true},
                              {"addShortcutBubblePopupInterval", 90},
                              {"addShortcutBubbleFromOpenRelvane", 3}});
    manager.configure(2047, {{"relvane_feature_check", true},
                             {"softbuss_relvane", false},
                             {"relvane_office_file_switch", false},
                             {"relvane_size_limit", 5e9},
                             {"relvane_heartbeatTimeoutSec", 8},
                             {"webTimeoutSec", 12.9},
                             {"relvane_support_type", QJsonArray{"a", 3, "b"}},
                             {"relvane_nearfield_switch", false},
                             {"relvane_nearfield_datasendpersecond", 512},
                             {"systemToastExpiration", 9},
                             {"softbus_pull_msg_switch", false},
                             {"relvane_heart_beat", true}});

    // relvane_feature_check is true and softbuss_relvane false, so the first alone does not turn
    // the feature on.
    EXPECT_FALSE(manager->getQvdFeatureSwitch());
    EXPECT_FALSE(manager->getQvdOfficeFileSwitch());
    // The limit of 5e9 does not fit into 32 bits, so it has to be carried in a wider type all the
    // way.
    EXPECT_EQ(manager->getQvdFileSizeLimit(), 5'000'000'000);
    EXPECT_EQ(manager->getQvdHeartbeatTimeoutSec(), 8);
    // 12.9 loses its fraction and is not rounded up.
    EXPECT_EQ(manager->getQvdWebTimeoutSec(), 12);
    // The number among the strings is dropped and the rest kept; the log count at the end shows
    // that it was reported once.
    EXPECT_EQ(manager->getQvdSupportTypes(), (QStringList{"a", "b"}));
    EXPECT_FALSE(manager->getQvdNearfieldSwitch());
    EXPECT_EQ(manager->getQvdSystemToastExpiration(), 9);
    EXPECT_FALSE(manager->isPullMsgEnabled());
    EXPECT_TRUE(manager->getQvdHeartBeatSwitch());
    EXPECT_TRUE(manager->getQvdAddMobileDeviceEmergencySwitch());
    EXPECT_EQ(manager->getQvdSendingShowTime(), 1500);
    EXPECT_TRUE(manager->getQvdAddShortcutBubbleMainSwitch());
    EXPECT_EQ(manager->getQvdAddShortcutBubblePopupInterval(), 90);
    EXPECT_EQ(manager->getQvdAddShortcutBubbleFromOpen(), 3);

    EXPECT_EQ(deviceSetting("relvane_feature_check"), true);
    EXPECT_EQ(deviceSetting("softbuss_relvane"), false);
    EXPECT_EQ(deviceSetting("relvane_nearfield_switch"), false);
    EXPECT_EQ(deviceSetting("relvane_nearfield_datasendpersecond"), 512);
    EXPECT_EQ(deviceSetting("send_my_device_switch"), true);
    EXPECT_EQ(pluginSetting("pullmsgswitch"), false);
    EXPECT_EQ(pluginSetting("disableSendToUlvexReport"), true);
    EXPECT_EQ(pluginSetting("sendToUlvexFirstReportTimerSec"), 30);
    EXPECT_EQ(pluginSetting("enableWin11MenuSendMyDevice"), true);

    EXPECT_TRUE(host().log.contains("KRelvaneMgr::loadQvdConfigurationData: pullMsgSwitch:0"));
    EXPECT_EQ(host().log.count("relvane_support_type value error"), 1);
}

TEST(Configuration, UnusableValuesLeaveTheDefaults)
{
    const RunningManager manager;
    // Unlike webTimeoutSec, which accepts 12.9 above, sending_show_time refuses a fraction and
    // stays at 2000. The text "yes" is no boolean.
    host().config.set(38488, {{"sending_show_time", 1500.4}, {"enableSendMyDevice", "yes"}});
    host().config.setItem(50337, std::make_shared<KQvdcombData>(QJsonObject()));
    // One value is wrong in each way: negative, far out of range, a number given as text, and a
    // number in place of a boolean.
    manager.configure(2047, {{"webTimeoutSec", -3},
                             {"systemToastExpiration", -1e300},
                             {"relvane_heartbeatTimeoutSec", "8"},
                             {"relvane_nearfield_switch", 0}});

    EXPECT_EQ(manager->getQvdWebTimeoutSec(), 6);
    EXPECT_EQ(manager->getQvdSystemToastExpiration(), 60);
    EXPECT_EQ(manager->getQvdHeartbeatTimeoutSec(), 5);
    EXPECT_TRUE(manager->getQvdNearfieldSwitch());
    EXPECT_EQ(manager->getQvdSendingShowTime(), 2000);

    // Some settings are written with their defaults although the item lacks them, while the two
    // checked after these stay unwritten.
    EXPECT_EQ(deviceSetting("softbuss_relvane"), true);
    EXPECT_EQ(deviceSetting("relvane_nearfield_datasendpersecond"), 0);
    EXPECT_FALSE(deviceSetting("send_my_device_switch").isValid());
    EXPECT_FALSE(pluginSetting("pullmsgswitch").isValid());

    EXPECT_TRUE(host().log.contains("loadQvdSendMyDevice: sending_show_time error"));
    // No item 12353 was set in this test, so its loader finds none; item 50337 was set, but with
    // an empty object.
    EXPECT_TRUE(host().log.contains("loadQvdAddMobileDevice: qvdConfigurationData is nullptr"));
    EXPECT_TRUE(host().log.contains("loadQvdShortcutBubble: childsData or childsData.first() is"));
}

TEST(Configuration, TimeOutsAreBoundedToWhatTimersCanCount)
{
    // Timers count milliseconds in an int, in which 2147484 seconds go negative and 4294968
    // seconds come to 704 ms.
    constexpr int longest = 2147483;
    // The first value is the longest allowed and must pass unchanged. The last fits no integer
    // type, so it has to be bounded while it is still a double.
    for (const double configured : {2147483.0, 2147484.0, 4294968.0, 1e300}) {
        const RunningManager manager;
        manager.configure(
            2047, {{"webTimeoutSec", configured}, {"relvane_heartbeatTimeoutSec", configured}});
        EXPECT_EQ(manager->getQvdWebTimeoutSec(), longest) << configured;
        EXPECT_EQ(manager->getQvdHeartbeatTimeoutSec(), longest) << configured;
    }
}

TEST(Configuration, WatchedSwitchFollowsTheCloudAndHoldsAtTheNextStart)
{
    {
        const RunningManager manager;
        manager.configure(51844, {{"support_ryx_v3", true}});
        EXPECT_TRUE(manager->isPullMsgEnabled());

        // The change is set on the host alone, without configure(), and must still reach the
        // running manager.
        host().config.set(51844, {{"support_ryx_v3", false}});
        EXPECT_FALSE(manager->isPullMsgEnabled());
        // An item without the key leaves the last known value in force instead of going back to
        // the default.
        host().config.set(51844, {{"unrelated", true}});
        EXPECT_FALSE(manager->isPullMsgEnabled());
    }
    // The first manager is gone by now and this one is not configured. The item no longer has the
    // key either, so false can only come from what was kept.
    EXPECT_FALSE(RunningManager()->isPullMsgEnabled());
}

TEST(Configuration, LoadsOnlyAfterTheHostAndTheServiceHaveStarted)
{
    // The value is in place before the manager exists, but the host reports that it is still
    // initialising.
    host().config.beginInit();
    host().config.set(2047, {{"webTimeoutSec", 9}});
    const RunningManager manager;

    emit host().timing.threadTiming();
    // The signal must not lead to a load attempt at once; the attempt comes a while later, finds
    // the host not ready and leaves the default of 6.
    EXPECT_FALSE(host().log.contains("wait for qvdcomb inited"));
    ASSERT_TRUE(waitUntil([] { return host().log.contains("wait for qvdcomb inited"); }));
    EXPECT_EQ(manager->getQvdWebTimeoutSec(), 6);

    host().config.finishInit();
    // There is no wait here: the load has to happen within finishInit().
    EXPECT_EQ(manager->getQvdWebTimeoutSec(), 9);
}

TEST(Configuration, PopupAgeIsCountedInCalendarDays)
{
    const RunningManager manager;
    // A limit of -1 acts as 7 days.
    manager.configure(58975, {{"days_expired", -1}});
    // These two times are two minutes apart, yet only the first is allowed, since the date decides
    // and not the hours that have passed.
    EXPECT_TRUE(manager->isAllowedToPopupMsgNotice(dayAt(-7, {0, 1})));
    EXPECT_FALSE(manager->isAllowedToPopupMsgNotice(dayAt(-8, {23, 59})));
    // Tomorrow is refused too, as is a time too large to be turned into a date.
    EXPECT_FALSE(manager->isAllowedToPopupMsgNotice(dayAt(1, {0, 1})));
    EXPECT_FALSE(manager->isAllowedToPopupMsgNotice(std::numeric_limits<qint64>::max()));

    // Without the key only today's messages may pop up, so one from 23:59 yesterday is refused
    // even just after midnight.
    manager.configure(58975, {});
    EXPECT_TRUE(manager->isAllowedToPopupMsgNotice(dayAt(0, {0, 1})));
    EXPECT_FALSE(manager->isAllowedToPopupMsgNotice(dayAt(-1, {23, 59})));
}
