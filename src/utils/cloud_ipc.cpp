#include "utils/cloud_ipc.h"

#include "records/drel_types.h"
#include "sdk/app/cloud_service.h"
#include "utils/host.h"

namespace KUtils {

namespace {

QString callHost(const QString& hostMethod, QGenericArgument argument, QObject* receiver = nullptr,
                 const QString& replySlot = {})
{
    KCloudSvrProxy* cloud = cloudService();
    return cloud ? cloud->callMethod(hostMethod, argument, receiver, replySlot) : QString();
}

} // namespace

QString callCloudIpc(const QString& method, const QMap<QString, QString>& args, QObject* receiver,
                     const QString& replySlot, const QString& nameSpace)
{
    ulvex::drel::DrelIpcArg arg;
    arg.nameSpace = toStdString(nameSpace);
    arg.method = toStdString(method);
    for (auto it = args.begin(); it != args.end(); ++it)
        arg.argMap[toStdString(it.key())] = toStdString(it.value());
    return callHost("drelIpcCall", {"DrelIpcArg", &arg}, receiver, replySlot);
}

QString callCloudIpc(const ulvex::drel::OpenCloudDiskArg& arg)
{
    return callHost("openCloudDisk", {"OpenCloudDiskArg", &arg});
}

QString callCloudIpc(const ulvex::drel::OpenVirtualCloudDiskArg& arg)
{
    return callHost("openVirtualCloudDisk", {"OpenVirtualCloudDiskArg", &arg});
}

} // namespace KUtils
