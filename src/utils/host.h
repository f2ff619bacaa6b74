#pragma once

#include <QMap>
#include <QString>

#include <string>

class KCloudSvrProxy;
class KDrelEventObject;
struct KCloudUserInfo;

/// Access to the host, from any thread. Nothing is cached, and any service may be missing.
namespace KUtils {

KCloudSvrProxy* cloudService();
KDrelEventObject* cloudEventObject();

/// False without a cloud service, too.
bool isLogin();

/// What the host says about its user, without asking whether they are signed in.
KCloudUserInfo userInfo();

/// Empty when nobody is signed in.
QString getUserId();
QString getUserDataDir();

/// This PC's id in every soft-bus record and page record.
QString getDeviceId();

/// Hands a usage event to the host's collector; dropped when there is none.
void postUsageEvent(const QString& event, const QMap<QString, QString>& fields);

/// Posts the usage event of the main panel being shown.
void reportPageShow(const QString& data1);

inline std::string toStdString(const QString& text)
{
    return text.toStdString();
}

inline QString fromStdString(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

} // namespace KUtils
