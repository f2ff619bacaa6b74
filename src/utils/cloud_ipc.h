#pragma once

#include <QMap>
#include <QString>

class QObject;

namespace ulvex::drel {
class OpenCloudDiskArg;
class OpenVirtualCloudDiskArg;
} // namespace ulvex::drel

/// Calls into the host's cloud service, from any thread.
///
/// Each returns the request id, which is empty when there is no cloud service or the host did not
/// issue the request; no reply comes then. A reply arrives on the receiver's thread as a call of
/// `replySlot(bool success, QString requestId, DrelIpcResult result)`.
namespace KUtils {

QString callCloudIpc(const QString& method, const QMap<QString, QString>& args = {},
                     QObject* receiver = nullptr, const QString& replySlot = {},
                     const QString& nameSpace = {});
QString callCloudIpc(const ulvex::drel::OpenCloudDiskArg& arg);
QString callCloudIpc(const ulvex::drel::OpenVirtualCloudDiskArg& arg);

} // namespace KUtils
