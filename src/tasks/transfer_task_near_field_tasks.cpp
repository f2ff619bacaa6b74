#include "tasks/transfer_task.h"

#include "manager/relvane_manager.h"
#include "records/enums.h"
#include "softbus/communicator_proxy.h"
#include "store/msg_update.h"
#include "store/sql_text.h"
#include "tasks/near_field_notice.h"
#include "tasks/stored_msgs.h"
#include "tasks/task_operation.h"
#include "utils/host.h"
#include "utils/log.h"

#include <QDateTime>
#include <QFileInfo>

using KRelvane::KMsgExtInfo;
using SoftBus::Protocol::NearFieldStatus;
using SoftBus::Protocol::NearFieldTaskType;

namespace {

constexpr qint64 receiveLifetimeSecs = std::chrono::seconds(std::chrono::hours(24)).count();

/// Why the stored message's receive cannot be resumed; empty when it can.
QString whyNotResumable(const Msg::KMsg& msg, KMsgExtInfo& extInfo)
{
    if (msg.extInfo.isEmpty())
        return QString("extInfo is empty msgId:%1").arg(msg.msgId);
    if (!extInfo.fromJsonString(msg.extInfo))
        return QString("load extInfo error msgId:%1").arg(msg.msgId);
    if (extInfo.fileTaskType != toNumber(NearFieldTaskType::Receive)) {
        return QString("taskType != Receive msgId:%1 taskType:%2")
            .arg(QString::number(msg.msgId), QString::number(extInfo.fileTaskType));
    }
    if (extInfo.ownerId.isEmpty())
        return QString("ownerId is empty msgId:%1").arg(msg.msgId);
    return {};
}

} // namespace

void KTransferTask::addNearFieldRecipient(const QString& msgId, const QString& deviceId,
                                          qint64 taskId)
{
    const QString taskKey = QString::number(taskId);
    if (!m_nearFieldTasks.contains(taskKey))
        m_nearFieldTasks.insert(taskKey, {.msgId = msgId, .taskKey = taskKey});

    NearFieldTask& task = m_nearFieldTasks[taskKey];
    if (!task.recipientDeviceIds.contains(deviceId)) {
        task.recipientDeviceIds.append(deviceId);
        ++task.refCount;
    }
}

void KTransferTask::releaseNearFieldTask(const QString& taskKey)
{
    const auto task = m_nearFieldTasks.find(taskKey);
    if (task != m_nearFieldTasks.end() && --task->refCount < 1)
        m_nearFieldTasks.erase(task);
}

bool KTransferTask::findOrCreateNearFieldTask(const QString& taskKey, const NearFieldNotice& notice,
                                              NearFieldTask* out)
{
    if (m_nearFieldTasks.contains(taskKey)) {
        *out = m_nearFieldTasks.value(taskKey);
        return true;
    }
    KRelvaneMgr* manager = KRelvaneMgr::instance();
    if (!manager)
        return false;

    NearFieldTask task{.taskKey = taskKey};
    QString recipient;
    // An empty owner id would match any message whose ext info names no owner.
    if (!notice.ownerId.isEmpty())
        manager->syncFindMsgByOwnerId(notice.ownerId, &task.msgId, nullptr, &recipient, nullptr);

    if (task.msgId.isEmpty()) {
        if (statusOf(notice) > NearFieldStatus::Finished)
            return false;
        const QString thisPc = KUtils::getDeviceId();
        recipient = isSend(notice) ? notice.deviceId : thisPc;
        task.msgId =
            buildNearFieldRecvTask(notice, isSend(notice) ? thisPc : notice.deviceId, recipient);
    } else if (m_resendTemplates.contains(notice.ownerId)) {
        const NearFieldTask resend = m_resendTemplates.take(notice.ownerId);
        task.resendReady = true;
        task.resendDestination = resend.resendDestination;
        task.resendPath = resend.resendPath;
    }
    task.recipientDeviceIds.append(recipient);
    m_nearFieldTasks.insert(taskKey, task);
    *out = task;
    return true;
}

QString KTransferTask::buildNearFieldRecvTask(const NearFieldNotice& notice,
                                              const QString& senderDeviceId,
                                              const QString& recipientDeviceId)
{
    // In milliseconds, as the list orders by the id that is made from it.
    const qint64 milliTime = isReceive(notice) ? notice.time : QDateTime::currentMSecsSinceEpoch();
    Msg::KMsg msg{
        .time = milliTime / 1000,
        .type = KMsgType::NearFieldFile,
        .senderDeviceId = senderDeviceId,
        .recipientDeviceId = recipientDeviceId,
        .fileName = QFileInfo(notice.filePath).fileName(),
        .fileSize = notice.fileSize,
        .filePath = notice.filePath,
    };
    if (ClientIdGenerator* ids = KRelvaneMgr::clientIdGenerator())
        msg.msgId = ids->makeClientId(milliTime);

    if (isReceive(notice)) {
        m_pendingReceives.insert(notice.taskId, msg);
        KUtils::logInfo(QString("delay emit = taskId:%1").arg(notice.taskId));
    } else {
        StoredMsgs::insert(msg);
        KUtils::logInfo(QString("emit = taskId:%1").arg(notice.taskId));
        emit sigNearFieldMessageNotice(msg);
    }
    return QString::number(msg.msgId);
}

bool KTransferTask::sendFileToNearfieldDevice(const QString& msgId, const QString& /*taskKey*/,
                                              const QString& path, const QString& device)
{
    if (!KUtils::cloudService()) {
        KUtils::logWarning("cloudService is null");
        return false;
    }
    m_operation->sendNearFieldFile(msgId, path, device);
    return true;
}

/// Sends the file afresh, once, when a resumed send fails before it has moved anything.
bool KTransferTask::tryRerecoverSend(const NearFieldTask& task)
{
    if (!task.resendReady || task.progressed || task.resendDestination.isEmpty())
        return false;
    StoredMsgs::takeOwnerId(task.msgId);
    return sendFileToNearfieldDevice(task.msgId, task.taskKey, task.resendPath,
                                     task.resendDestination);
}

void KTransferTask::nearFieldRetryRecvFile(const QString& msgId)
{
    const std::optional<Msg::KMsg> msg = StoredMsgs::find(msgId);
    if (!msg) {
        KUtils::logWarning(QString("query msg error msgId:%1").arg(msgId));
        return;
    }
    KMsgExtInfo extInfo;
    if (const QString problem = whyNotResumable(*msg, extInfo); !problem.isEmpty()) {
        KUtils::logWarning(problem);
        return;
    }
    m_operation->recoverTask(msgId, msg->taskId, extInfo.ownerId, msg->senderDeviceId, true,
                             [](int error, bool success) {
                                 KUtils::logInfo(
                                     QString("result error:%1 success:%2")
                                         .arg(QString::number(error), success ? "1" : "0"));
                             });
}

void KTransferTask::onLoginStatusChanged()
{
    KRelvaneMgr* manager = KRelvaneMgr::instance();
    if (!manager || !KUtils::isLogin())
        return;

    const QString unfinishedReceives =
        QString("msg_type = %1 and status != %2 and sender_device_id != %3 and file_path != '' "
                "and msg_deleted <> 1")
            .arg(QString::number(toNumber(KMsgType::NearFieldFile)),
                 QString::number(toNumber(MsgState::Downloaded)),
                 KRelvane::sqlText(KUtils::getDeviceId()));
    QList<Msg::KMsg> msgs;
    if (!manager->syncSelectMsgs(unfinishedReceives, &msgs))
        return;

    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const Msg::KMsg& msg : msgs) {
        KMsgExtInfo extInfo;
        if (!extInfo.fromJsonString(msg.extInfo) || extInfo.recvTime < 1
            || now - extInfo.recvTime <= receiveLifetimeSecs) {
            continue;
        }
        KCommunicatorProxy::instance().cancelTaskByOwnerId(msg.taskId.toStdString());
        StoredMsgs::update(QString::number(msg.msgId), {{KRelvane::MsgField::path, ""}});
    }
}
