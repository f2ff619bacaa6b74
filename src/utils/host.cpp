#include "utils/host.h"

#include "sdk/app/cloud_service.h"
#include "sdk/app/core_application.h"
#include "sdk/app/telemetry.h"

namespace KUtils {

KCloudSvrProxy* cloudService()
{
    const KCoreApplication* app = KCoreApplication::instance();
    return app ? app->cloudSvrProxy() : nullptr;
}

KDrelEventObject* cloudEventObject()
{
    const KCloudSvrProxy* cloud = cloudService();
    return cloud ? cloud->drelEventObject() : nullptr;
}

bool isLogin()
{
    const KCloudSvrProxy* cloud = cloudService();
    return cloud && cloud->isLogin();
}

KCloudUserInfo userInfo()
{
    KCloudUserInfo info;
    if (const KCloudSvrProxy* cloud = cloudService())
        cloud->getUserInfo(&info);
    return info;
}

QString getUserId()
{
    return isLogin() ? userInfo().userId : QString();
}

QString getUserDataDir()
{
    return userInfo().userDataDir;
}

QString getDeviceId()
{
    return KDcInfoCDetail::getHdid3();
}

void postUsageEvent(const QString& event, const QMap<QString, QString>& fields)
{
    const KCoreApplication* app = KCoreApplication::instance();
    if (KDcInfoC* collector = app ? app->getDcInfo() : nullptr)
        collector->postGeneralEvent(event, fields, 0, 0, 1);
}

void reportPageShow(const QString& data1)
{
    postUsageEvent("file_tranfer_pageshow", {{"page", "1"}, {"data1", data1}});
}

} // namespace KUtils
