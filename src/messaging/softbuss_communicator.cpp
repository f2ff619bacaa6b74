#include "messaging/softbuss_communicator.h"

#include "manager/client_id_generator.h"
#include "manager/relvane_manager.h"
#include "messaging/softbuss_notice.h"
#include "softbus/communicator_proxy.h"
#include "softbus/reply_to.h"
#include "utils/cloud_ipc.h"
#include "utils/host.h"
#include "utils/log.h"
#include "utils/names.h"

#include <QPointer>

using namespace SoftBus;
using KRelvane::KSendResult;
using Protocol::AckMsg;

struct KTransferSoftbussCommunicator::Send
{
    QString msgId;
    QPointer<QObject> receiver;
    QString replySlot;
};

namespace {

Protocol::SendMsgRequest requestToAllDevices(const QString& content)
{
    constexpr qint32 routeThroughCloud = 2;
    return {.body = {.action = KUtils::softbusQueueName, .version = 1, .content = content},
            .routeType = routeThroughCloud};
}

/// Every send of one message names the same id, so that a send again after a failure or a lost
/// answer reaches the other devices once.
qint64 cloudIdOf(const QString& msgId)
{
    bool isNumber = false;
    const qint64 id = msgId.toLongLong(&isNumber);
    if (!isNumber || id == 0)
        return Protocol::Internal::noTaskId;
    return static_cast<qint64>(ClientIdGenerator::cloudIdOf(id, KUtils::getDeviceId()));
}

QString callCloud(const QString& method, const QMap<QString, QString>& args, QObject* receiver,
                  const QString& replySlot,
                  std::source_location caller = std::source_location::current())
{
    if (!KUtils::cloudService()) {
        KUtils::logWarning("cloudService is null", caller);
        return {};
    }
    return KUtils::callCloudIpc(method, args, receiver, replySlot);
}

} // namespace

KTransferSoftbussCommunicator::KTransferSoftbussCommunicator()
{
    qRegisterMetaType<KSendResult>();
    qRegisterMetaType<KSoftBussRelvane::Protocol::TransferMsgNotice>();
    qRegisterMetaType<KSoftBussRelvane::Protocol::TransferData>();
}

void KTransferSoftbussCommunicator::init()
{
    if (const KTransferSoftbussNotice* notice = KRelvaneMgr::softbussNotice()) {
        connect(notice, &KTransferSoftbussNotice::sigRelvaneOnlineMsgReply, this,
                &KTransferSoftbussCommunicator::onRelvaneOnlineMsgReply);
    }
}

void KTransferSoftbussCommunicator::onRelvaneOnlineMsgReply(const QString&)
{
    // The broadcast only repeats what each send hears through its own callback.
}

bool KTransferSoftbussCommunicator::sendMsgToAllUserDevice(const QString& msgId,
                                                           const QString& content,
                                                           QObject* receiver,
                                                           const QString& replySlot)
{
    const auto onAck = [this, send = Send{msgId, receiver, replySlot}](
                           int code, const AckMsg& ack) { deliverResult(send, code, ack); };
    const auto callback = replyTo(this, onAck, Delivery::Queued);

    if (KCommunicatorProxy::instance().sendMsg(requestToAllDevices(content), callback,
                                               cloudIdOf(msgId))
        == Error::NotIssued)
        callback(Error::NotIssued, AckMsg());
    return true;
}

bool KTransferSoftbussCommunicator::sendMsgToAllUserDeviceByTaskId(const QString& msgId,
                                                                   const QString& content,
                                                                   qint64 taskId, QObject* receiver,
                                                                   const QString& replySlot)
{
    const auto onReply = [this, send = Send{msgId, receiver, replySlot}](
                             int code, const CommunicationContent& reply) {
        // A task's other replies come this way too; only an acknowledgement or an error ends the
        // send.
        AckMsg ack;
        if (!ack.loadQString(reply.body) && code == Error::Success)
            return CobLifeState::Alive;
        deliverResult(send, code, ack);
        return CobLifeState::Dead;
    };
    const auto callback = replyTo(this, onReply, Delivery::Queued);

    const Protocol::SendMsgByTaskIdRequest body{.request = requestToAllDevices(content),
                                                .taskId = taskId};
    const CommunicationContent request{.taskId = taskId > 0 ? taskId : Protocol::Internal::noTaskId,
                                       .operation = Operations::SendMsgByTaskId,
                                       .body = body.toQString()};
    if (KCommunicatorProxy::instance().send(request, callback) == Error::NotIssued)
        callback(Error::NotIssued, CommunicationContent());
    return true;
}

void KTransferSoftbussCommunicator::deliverResult(const Send& send, int code, const AckMsg& ack)
{
    KUtils::logInfo(QString("result error:%1 ack:%2").arg(QString::number(code), ack.toQString()));

    const bool sent = code == Error::Success && ack.statusInfo.isSuccess();
    const KSendResult result = sent ? KSendResult::Success : KSendResult::Failure;
    if (send.receiver && !send.replySlot.isEmpty()) {
        QMetaObject::invokeMethod(send.receiver, qUtf8Printable(send.replySlot),
                                  Q_ARG(QString, send.msgId), Q_ARG(KRelvane::KSendResult, result),
                                  Q_ARG(int, ack.statusInfo.code), Q_ARG(quint64, ack.clientId),
                                  Q_ARG(int, code));
    }
    emit sigSendAllUserDeviceResult(send.msgId, result, ack.statusInfo.code);
}

QString KTransferSoftbussCommunicator::queryOfflineMsg(int count, quint64 lastCur,
                                                       quint64 lastMaxCur, QObject* receiver,
                                                       const QString& replySlot)
{
    return callCloud("queryRelvaneOfflineMsg",
                     {{"count", QString::number(count)},
                      {"lastCur", QString::number(lastCur)},
                      {"lastMaxCur", QString::number(lastMaxCur)}},
                     receiver, replySlot);
}

QString KTransferSoftbussCommunicator::sendHandleMsgToServer(quint64 cursor, quint64 lastCursor,
                                                             QObject* receiver,
                                                             const QString& replySlot)
{
    return callCloud(
        "sendRelvaneHandleMsg",
        {{"cursor", QString::number(cursor)}, {"lastCursor", QString::number(lastCursor)}},
        receiver, replySlot);
}
