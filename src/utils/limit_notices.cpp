#include "utils/limit_notices.h"

#include "sdk/app/cloud_service.h"
#include "sdk/runtime/json_helper.h"
#include "utils/cloud_ipc.h"
#include "utils/host.h"
#include "utils/log.h"

namespace KUtils {

namespace {

/// The size of the largest file that the user's plan allows, in bytes.
qint64 privilegedFileSize(const KCloudSvrProxy& cloud)
{
    constexpr int allPrivileges = -1;
    constexpr int defaultMebibytes = 2048;
    const QVariantMap plan = cloud.getPrivilegeInfoMap(allPrivileges, false).value("40").toMap();
    return static_cast<qint64>(plan.value("filesize_limit", defaultMebibytes).toULongLong() << 20);
}

void showLimitBubble(const QString& limitType, const QString& path, const QString& taskId,
                     QJsonObject param)
{
    param["FilePath"] = path;
    param["TaskID"] = taskId;
    param["Action"] = "file_save";
    callCloudIpc("notifyShowLimitBubble",
                 {{"param", JsonHelper::convertQJsonToString(param)}, {"limitType", limitType}});
}

} // namespace

void showFileSizeLimitDlg(const QString& path, const QString& taskId, qint64 fileSize)
{
    const KCloudSvrProxy* cloud = cloudService();
    if (!cloud) {
        logWarning("cloudService is null");
        return;
    }

    const char* limit =
        fileSize > privilegedFileSize(*cloud) ? "VipUserFileSizeLimit" : "FreeUserFileSizeLimit";
    showLimitBubble("filesizelimit_disk", path, taskId,
                    {{"From", "pc_cloud_accessory"}, {"UploadLimitType", limit}});
}

void showSpaceFullDlg(const QString& path, const QString& taskId)
{
    if (!cloudService()) {
        logWarning("cloudService is null");
        return;
    }
    showLimitBubble("cloudfull_disk", path, taskId, {{"From", "pc_cloud_space"}});
}

} // namespace KUtils
