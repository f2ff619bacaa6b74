#include "utils/limit_notices.h"

#include "tests/support/testing.h"

using namespace Testing;

namespace {

QMap<QString, QString> lastNotice()
{
    return host().cloud.callsOf("notifyShowLimitBubble").last().args;
}

bool isOverThePlan(qint64 size)
{
    KUtils::showFileSizeLimitDlg("/a", "7", size);
    return lastNotice()["param"].contains("VipUserFileSizeLimit");
}

} // namespace

TEST(LimitNotices, NameTheFileAndTheLimit)
{
    KUtils::showFileSizeLimitDlg("/a", "7", 1);
    EXPECT_EQ(lastNotice()["limitType"], "filesizelimit_disk");
    EXPECT_EQ(lastNotice()["param"],
              R"({"Action":"file_save","FilePath":"/a","From":"pc_cloud_accessory",)"
              R"("TaskID":"7","UploadLimitType":"FreeUserFileSizeLimit"})");

    KUtils::showSpaceFullDlg("/a", "7");
    EXPECT_EQ(lastNotice()["limitType"], "cloudfull_disk");
    EXPECT_EQ(lastNotice()["param"],
              R"({"Action":"file_save","FilePath":"/a","From":"pc_cloud_space","TaskID":"7"})");
}

TEST(LimitNotices, SizeIsComparedWithTheUsersPlan)
{
    EXPECT_FALSE(isOverThePlan(2048LL << 20));
    EXPECT_TRUE(isOverThePlan((2048LL << 20) + 1));

    host().cloud.privileges = {{"40", QVariantMap{{"filesize_limit", 100}}}};
    EXPECT_TRUE(isOverThePlan((100 << 20) + 1));
}

TEST(LimitNotices, MissingCloudServiceIsLogged)
{
    host().remove(&KHostServices::cloud);
    KUtils::showFileSizeLimitDlg("/a", "7", 1);
    EXPECT_TRUE(host().log.contains("KUtils::showFileSizeLimitDlg: cloudService is null"));
}
