#include "tasks/single_task_operation.h"

#include "manager/relvane_manager.h"
#include "softbus/communicator_proxy.h"
#include "softbus/reply_to.h"
#include "store/msg_update.h"
#include "tasks/stored_msgs.h"
#include "tasks/transfer_task.h"
#include "utils/host.h"
#include "utils/log.h"
#include "utils/names.h"

#include <QFileInfo>

#include <algorithm>

using namespace SoftBus::Protocol;
namespace MsgField = KRelvane::MsgField;

namespace {

bool hasFeature(const DeviceInfo& device)
{
    return std::any_of(
        device.abilityInfo.begin(), device.abilityInfo.end(), [](const AbilityInfo& ability) {
            return ability.action.compare(KUtils::softbusQueueName, Qt::CaseInsensitive) == 0;
        });
}

} // namespace

QList<DeviceInfo> filterRelvaneDevices(const QString& devicesJson)
{
    DeviceInfoList all;
    all.loadQString(devicesJson);
    QList<DeviceInfo> kept;
    std::copy_if(all.devices.begin(), all.devices.end(), std::back_inserter(kept), hasFeature);
    return kept;
}

bool KSingleTaskOpeartion::sendNearFieldFile(const QString& msgId, const QString& path,
                                             const QString& device)
{
    DeviceInfoList recipients;
    if (DeviceInfo recipient; recipient.loadQString(device))
        recipients.devices.append(recipient);
    return sendFileTo(recipients, {.msgId = msgId,
                                   .fileSize = QFileInfo(path).size(),
                                   .path = path,
                                   .type = KMsgType::NearFieldFile});
}

void KSingleTaskOpeartion::addPendingPing(const QString& requestId,
                                          const PendingNearFieldPing& ping)
{
    m_pendingPings.insert(requestId, ping);
}

void KSingleTaskOpeartion::onNearFieldFileTaskNotice(const QString& json)
{
    if (!owner())
        return;
    NearFieldFileTaskNotice notice;
    if (!notice.loadQString(json)) {
        KUtils::logInfo("read json error");
        return;
    }
    owner()->nearFieldFileTaskNotice(notice, notice.ownerId, 0);
}

void KSingleTaskOpeartion::onQueryNearFieldDeviceResult(
    const KRelvane::Device::QueryNearfieldCallback& query, const QString& devicesJson)
{
    if (!owner())
        return;
    const QList<DeviceInfo> devices = filterRelvaneDevices(devicesJson);
    KUtils::logInfo(QString("msgId:%1 count:%2").arg(query.msgId, QString::number(devices.size())));
    emit owner()->sigNearFieldCount(
        {{StateKey::msgId, query.msgId}, {StateKey::count, devices.size()}});

    if (devices.size() == 1) {
        if (KRelvaneMgr::transferTask())
            sendNearFieldFile(query.msgId, query.filePath, devices.first().toQString());
    } else if (query.overSizeLimit) {
        KUtils::logInfo(QString("file size limit msgId:%1").arg(query.msgId));
    } else {
        sendFile(query.msgId, static_cast<KMsgType>(query.msgType), query.filePath, query.fileSize,
                 query.taskId, false);
        StoredMsgs::update(query.msgId, {{MsgField::type, query.msgType}, {MsgField::taskId, ""}});
    }
}

void KSingleTaskOpeartion::onPingNearFieldDeviceResult(bool ok, const QString& requestId,
                                                       const DrelIpcResult& result)
{
    if (!m_pendingPings.contains(requestId)) {
        KUtils::logWarning("no found request");
        return;
    }
    const PendingNearFieldPing ping = m_pendingPings.take(requestId);
    const QString subject = QString("msgId:%1 deviceId:%2").arg(ping.msgId, ping.senderDeviceId);
    const int port = result.values.value("port").toInt();
    const QString ip = result.values.value("ip");

    if (!ok || result.state != 0) {
        KUtils::logWarning(QString("request error %1 success:%2 state:%3")
                               .arg(subject, ok ? "1" : "0", QString::number(result.state)));
    } else if (port == 0) {
        KUtils::logWarning("request port == 0 " + subject);
    } else if (ip.isEmpty()) {
        KUtils::logWarning("request ip is empty " + subject);
    } else {
        KUtils::logInfo(
            QString("recoverTaskByOwnerId msgId:%1 ownerId:%2 senderDeviceId:%3 ip:%4 port:%5")
                .arg(ping.msgId, ping.ownerId, ping.senderDeviceId, ip, QString::number(port)));
        recoverAt(ping, ip, port);
    }
}

void KSingleTaskOpeartion::recoverAt(const PendingNearFieldPing& ping, const QString& ip, int port)
{
    const DeviceInfo sender{.identifyInfo = {.appId = KUtils::appId,
                                             .userId = KUtils::getUserId(),
                                             .deviceId = ping.senderDeviceId},
                            .netInfo = {.ip = ip, .ports = {port}}};
    KCommunicatorProxy::instance().recoverTaskByOwnerId(
        ping.ownerId.toStdString(), /*isSender=*/false, sender,
        SoftBus::replyTo(this, [callback = ping.callback](int code, bool success) {
            if (callback)
                callback(code, success);
        }));
}
