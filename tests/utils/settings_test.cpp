#include "utils/settings.h"

#include "sdk/runtime/settings.h"
#include "tests/support/testing.h"

#include <QDateTime>

using namespace Testing;

TEST(Settings, FreshUserGetsTheDefaults)
{
    bool pull = false;
    bool useV3 = false;
    KUtils::getPullMsgSwitch(&pull, &useV3);

    EXPECT_TRUE(pull && useV3);
    EXPECT_TRUE(KUtils::getLocalFileUploadCloud());
    EXPECT_FALSE(KUtils::getPhoneFileGuideFlag());
    EXPECT_FALSE(KUtils::isCloudReportTimeToday());
    EXPECT_FALSE(KUtils::isModalWindowLogEnabled());
}

TEST(Settings, ValuesLandWhereOtherProgramsLookForThem)
{
    KUtils::setPullMsgSwitch(false, true);
    KUtils::setAddShortcutBubbleFromSendPopupTime(5'000'000'000);
    KUtils::setNearfieldDataSendPerSecond(7);

    EXPECT_EQ(readFile(host().path("settings/plugins.ini")),
              "[zvorelvane]\naddShortcutBubbleFromSendPopupTime=5000000000\n"
              "pullmsgswitch=false\nusev3switch=true\n");
    EXPECT_EQ(readFile(host().path("settings/cloud.ini")),
              "[usercenter]\ndevices\\relvane_nearfield_datasendpersecond=7\n");
    EXPECT_EQ(KUtils::getAddShortcutBubbleFromSendPopupTime(), 5'000'000'000);
}

TEST(Settings, ReportTimeGoesByTheCalendarDay)
{
    const qint64 midnight = QDate::currentDate().startOfDay().toSecsSinceEpoch();
    const auto isToday = [](qint64 time) {
        zvort::KPluginsSettings(QSettings::UserScope)
            .setValue("zvorelvane/fileTranferCloudReportTime", time);
        return KUtils::isCloudReportTimeToday();
    };

    EXPECT_TRUE(isToday(midnight + 1));
    EXPECT_FALSE(isToday(midnight - 1));
    KUtils::setCloudReportTime();
    EXPECT_TRUE(KUtils::isCloudReportTimeToday());
}
