/*
 * Turns near-field notices into page signals, stored message changes and transfer records.
 * nearFieldFileTaskNotice drops what may not be handled, finds or creates the task the notice
 * belongs to, and hands it on by status. A start records the transfer, progress is passed on when
 * the percentage changes, and an end normally goes through endNearField, which reports the
 * channel's result and releases the task. A received file's message waits in m_pendingReceives and
 * enters the store only when the file is whole. Sends are told through sigUploadStateChange and
 * receives through sigDownloadStateChange.
 */
#include "tasks/transfer_task.h"

#include "manager/relvane_manager.h"
#include "records/enums.h"
#include "store/msg_update.h"
#include "tasks/near_field_notice.h"
#include "tasks/near_field_toast.h"
#include "tasks/state_maps.h"
#include "tasks/stored_msgs.h"
#include "utils/host.h"
#include "utils/log.h"

#include <QDateTime>
#include <QFileInfo>

using SoftBus::Protocol::NearFieldStatus;
using Notice = KTransferTask::NearFieldNotice;
namespace MsgField = KRelvane::MsgField;

namespace {

constexpr char noticeTag[] = "KTransferTask::nearFieldFileTaskNotice";

// The operations of the transfer error event.
constexpr char sendOperation[] = "4";
constexpr char receiveOperation[] = "5";

void logNotice(const QString& prefix, const Notice& notice)
{
    KUtils::logInfo(QString("%1 ownerId:%2 taskType:%3 fileStatus:%4 fileResult:%5 path:%6")
                        .arg(prefix, notice.ownerId, QString::number(notice.taskType),
                             QString::number(notice.fileStatus), QString::number(notice.fileResult),
                             notice.filePath),
                    noticeTag);
}

// The tests run in order and the first that fails is logged. A missing manager counts as the
// switch being off.
bool mayHandle(const Notice& notice)
{
    const KRelvaneMgr* manager = KRelvaneMgr::instance();
    if (!manager || !manager->getQvdNearfieldSwitch())
        KUtils::logInfo("nearfield switch is false", noticeTag);
    else if (!KUtils::cloudService())
        KUtils::logInfo("CloudService is null", noticeTag);
    else if (!KUtils::isLogin())
        logNotice("user no login", notice);
    else
        return true;
    return false;
}

// The notice's device id stands where cloud and temp-space transfers put a fixed channel name, so
// near-field states are told apart by device.
QVariantMap nearFieldState(TransferState state, const NearFieldTask& task, const Notice& notice,
                           const QVariantMap& ownKeys = {})
{
    return stateMap(state, task.msgId, KMsgType::NearFieldFile, notice.deviceId, ownKeys);
}

} // namespace

void KTransferTask::nearFieldFileTaskNotice(const Notice& notice, const QString& taskId,
                                            quint64 clientId)
{
    // This key starts with the owner id, whereas the keys closed for cloud and temp-space
    // transfers start with the message id.
    const TaskChannel channel{notice.ownerId, QString::number(notice.taskId), notice.deviceId};
    // isDuplicateReceive must come last because it writes to m_receivedClientIds: a notice refused
    // by the tests before it leaves no entry there.
    if (!mayHandle(notice) || m_closedChannels.contains(channel)
        || isDuplicateReceive(notice, clientId)) {
        return;
    }

    NearFieldTask task;
    if (!findOrCreateNearFieldTask(channel.taskId, notice, &task) || task.msgId.isEmpty()) {
        logNotice("find msgId error", notice);
        return;
    }
    // For a deleted message a notice serves only to cancel its task, if that still waits for an
    // id. Nothing is stored or signalled.
    if (m_deletedMsgs.contains(task.msgId)) {
        cancelIfDeleted(task.msgId, notice.taskId);
        return;
    }
    // Progress notices are left out of the log because they come over and over during one
    // transfer.
    if (statusOf(notice) != NearFieldStatus::Progress)
        logNotice("msgId:" + task.msgId, notice);

    switch (statusOf(notice)) {
    // Accepted and resumed tasks take the same path as started ones, so the start handling has to
    // bear being run several times for one task.
    case NearFieldStatus::Started:
    case NearFieldStatus::Accepted:
    case NearFieldStatus::Resumed:
        onNearFieldStarted(task, notice, taskId);
        break;
    case NearFieldStatus::Progress:
        onNearFieldProgress(task, notice);
        break;
    case NearFieldStatus::Finished:
        // Only this end is final: after any other the same task may be resumed.
        m_closedChannels.close(channel);
        if (isSend(notice))
            onNearFieldSent(task, notice);
        else if (isReceive(notice))
            onNearFieldReceived(task, notice, clientId);
        else
            endNearField(task, notice, TransferState::Finished);
        break;
    case NearFieldStatus::Paused:
    case NearFieldStatus::Cancelled:
        emitNearFieldState(notice, nearFieldState(TransferState::Cancelled, task, notice));
        endNearField(task, notice, TransferState::Cancelled);
        break;
    case NearFieldStatus::Failed:
        onNearFieldFailed(task, notice);
        break;
    }
}

// The store is asked once for each client id and the answer is kept. Otherwise a receive would be
// taken for a duplicate as soon as its own message was stored. A client id of 0 identifies nothing
// and is never looked up.
bool KTransferTask::isDuplicateReceive(const Notice& notice, quint64 clientId)
{
    if (!isReceive(notice) || clientId == 0)
        return false;
    if (m_receivedClientIds.contains(clientId))
        return m_receivedClientIds.value(clientId);
    m_receivedClientIds.insert(clientId, StoredMsgs::findByMultiClientId(clientId).has_value());
    return false;
}

void KTransferTask::onNearFieldStarted(const NearFieldTask& task, const Notice& notice,
                                       const QString& taskId)
{
    const QString& msgId = task.msgId;
    recordNearFieldStart(msgId, notice, taskId);

    QVariantMap values{{MsgField::type, toNumber(KMsgType::NearFieldFile)},
                       {MsgField::taskId, taskId},
                       {MsgField::path, notice.filePath}};
    if (!task.recipientDeviceIds.isEmpty())
        values.insert(MsgField::recipientDeviceId, task.recipientDeviceIds.first());
    StoredMsgs::update(msgId, values);

    QVariantMap extInfo{{"ownerId", notice.ownerId}, {"fileTaskType", notice.taskType}};
    // Only the first start sets the time, in seconds since the epoch, so that resuming a receive
    // later does not move it.
    if (isReceive(notice) && statusOf(notice) == NearFieldStatus::Started)
        extInfo.insert("recvTime", QDateTime::currentSecsSinceEpoch());
    StoredMsgs::updateExtInfo(msgId, extInfo);

    QVariantMap keys{{StateKey::taskId, taskId}};
    if (isSend(notice)) {
        // Opens the send's report, which onNearFieldSent ends with markEnded.
        m_sendReports.add(msgId, notice.filePath, notice.fileSize,
                          static_cast<qint64>(notice.clientId));
        m_sendReports.markStarted(msgId);
        keys.insert(StateKey::fileSize, QString::number(notice.fileSize));
        if (!task.recipientDeviceIds.isEmpty())
            keys.insert(StateKey::recipientDeviceId, task.recipientDeviceIds.first());
        emit sigUploadStateChange(nearFieldState(TransferState::UploadStarted, task, notice, keys));
    } else if (isReceive(notice)) {
        keys.insert(StateKey::path, notice.filePath);
        emit sigDownloadStateChange(
            nearFieldState(TransferState::DownloadStarted, task, notice, keys));
    }
    // Must stay after recordNearFieldStart: the waiting stops look for the record and its task id,
    // and would find neither before it.
    stopIfAsked(msgId);
}

// Makes sure that the message has a near-field record. One that is already there only gets its
// task id filled in if it was empty, so a resumed task keeps the id it has; any other record gives
// way to a new one.
void KTransferTask::recordNearFieldStart(const QString& msgId, const Notice& notice,
                                         const QString& taskId)
{
    const auto record = m_transferRecords.find(msgId);
    if (record != m_transferRecords.end() && record->usesNearField()) {
        if (record->taskId.isEmpty())
            record->taskId = taskId;
        return;
    }

    // Near field takes the message over from any other upload.
    cancelUpload(msgId);
    addTransferRecord(
        {.msgId = msgId,
         .taskId = taskId,
         .fileSize = notice.fileSize,
         .path = notice.filePath,
         .type = KMsgType::NearFieldFile,
         .channelCount = isReceive(notice) ? 1 : TransferRecord::unknownChannelCount});
}

void KTransferTask::onNearFieldProgress(const NearFieldTask& task, const Notice& notice)
{
    const int percent = percentOf(notice.currentOffset, notice.fileSize);
    // Refers to the entry in the map rather than to the task passed in, which is a copy whose
    // changes would be lost. The progressed mark is set before the early return, so it counts even
    // when the percentage is unchanged.
    NearFieldTask& running = m_nearFieldTasks[task.taskKey];
    running.progressed = true;
    // exchange() stores the new value and returns the old one. With 41 stored, a notice at 42
    // writes 42 and goes on; the next one at 42 gets 42 back and stops here, so the page is not
    // told twice.
    if (std::exchange(running.lastProgress, percent) == percent)
        return;
    const auto state =
        isSend(notice) ? TransferState::UploadProgress : TransferState::DownloadProgress;
    QVariantMap progress =
        progressMap(state, task.msgId, KMsgType::NearFieldFile, notice.deviceId, percent);
    // A receive has no message until it is whole, so a page loaded amid it learns of it here.
    if (isReceive(notice))
        progress.insert(StateKey::path, notice.filePath);
    emitNearFieldState(notice, progress);
}

void KTransferTask::onNearFieldSent(const NearFieldTask& task, const Notice& notice)
{
    m_sendReports.markEnded(task.msgId);
    reportSendResult(task.msgId, 0, true, ReportChannel::nearField);
    emit sigUploadStateChange(nearFieldState(TransferState::Finished, task, notice,
                                             {{StateKey::path, notice.filePath},
                                              {StateKey::fileSize, notice.fileSize},
                                              {StateKey::fileId, notice.fileId}}));
    endNearField(task, notice, TransferState::Finished);
}

void KTransferTask::onNearFieldReceived(const NearFieldTask& task, const Notice& notice,
                                        quint64 clientId)
{
    // Stored before the signal, so the message is already in the store when the page hears that
    // the file has arrived.
    const std::optional<Msg::KMsg> newMsg = storePendingReceive(notice, clientId);
    emit sigDownloadStateChange(
        nearFieldState(TransferState::Finished, task, notice, {{StateKey::path, notice.filePath}}));

    const KRelvaneMgr* manager = KRelvaneMgr::instance();
    // An active panel needs no toast. This path returns before endNearField, so the record and the
    // task entry are dropped here by hand.
    if (manager && manager->isPanelActive()) {
        dropTransferRecord(task.msgId);
        m_nearFieldTasks.remove(task.taskKey);
        KUtils::logWarning(QString("relvane panel active msg:%1").arg(task.msgId), noticeTag);
        return;
    }
    // newMsg is empty when the receive added no message, either because none was pending or
    // because the cloud had already brought it.
    toastNearFieldReceive(notice, task.msgId, newMsg);
    endNearField(task, notice, TransferState::Finished);
}

/// Returns the message when the receive added one to the list.
std::optional<Msg::KMsg> KTransferTask::storePendingReceive(const Notice& notice, quint64 clientId)
{
    if (!m_pendingReceives.contains(notice.taskId))
        return std::nullopt;
    // take() makes sure that a pending receive is stored at most once.
    Msg::KMsg msg = m_pendingReceives.take(notice.taskId);

    // The same file's message may have come through the cloud in the meantime.
    if (const auto listed = StoredMsgs::findByMultiClientId(clientId)) {
        const QString listedId = QString::number(listed->msgId);
        // The listed message gets the path only if it has none, so a file it already points to is
        // kept. The signal names the listed id, since that is the message the page shows.
        if (!listed->deleted && listed->filePath.isEmpty()) {
            StoredMsgs::update(listedId, {{MsgField::path, notice.filePath}});
            emit sigDownloadStateChange(stateMap(TransferState::Finished, listedId, listed->type,
                                                 notice.deviceId,
                                                 {{StateKey::path, notice.filePath}}));
        }
        return std::nullopt;
    }

    // A file may get its final name only when it is whole.
    if (!notice.filePath.isEmpty()) {
        // The pending message may still carry an earlier name: a final path "/d/a(1).txt" sets the
        // file name to "a(1).txt".
        msg.filePath = notice.filePath;
        msg.fileName = QFileInfo(notice.filePath).fileName();
    }
    msg.clientId = clientId;
    // findByMultiClientId looks messages up by this id, so storing it is what lets a later copy of
    // the same file be recognised.
    msg.multiClientId = static_cast<qint64>(clientId);
    StoredMsgs::insert(msg);
    emit sigNearFieldMessageNotice(msg);
    return msg;
}

void KTransferTask::onNearFieldFailed(const NearFieldTask& task, const Notice& notice)
{
    // The old task is ended before a new try, so that the retry does not start on top of its
    // state. The task passed in is the caller's copy and stays valid after the release.
    endNearField(task, notice, TransferState::Failed);
    // When the send is taken up again the failure is kept quiet: no failed result is reported and
    // the page gets no failed state from here.
    if (isSend(notice) && tryRerecoverSend(task)) {
        KUtils::logWarning(QString("tryRerecoverSend success msg:%1").arg(task.msgId), noticeTag);
        return;
    }

    reportSendResult(task.msgId, 0, false, ReportChannel::nearField);
    if (!isSend(notice) && !isReceive(notice)) {
        KUtils::logWarning(QString("send error unknown task type msg:%1").arg(task.msgId),
                           noticeTag);
        return;
    }
    emitNearFieldState(notice,
                       nearFieldState(TransferState::Failed, task, notice,
                                      {{StateKey::error, toNumber(TransferError::General)}}));
    // The statistics object may be null; the page has been told of the failure by then, so only
    // the event is skipped.
    if (const KRelvaneStatistics* statistics = KRelvaneMgr::statistics()) {
        statistics->reportTransferError(isSend(notice) ? sendOperation : receiveOperation,
                                        QString::number(notice.fileResult));
    }
}

// Does not close the channel key. The finished case does so itself before it gets here, while
// after a pause, cancel or failure the key stays open for a resumed task.
void KTransferTask::endNearField(const NearFieldTask& task, const Notice& notice,
                                 TransferState state)
{
    onChannelResult(task.msgId, KMsgType::NearFieldFile, notice.deviceId, state);
    releaseNearFieldTask(task.taskKey);
}

// A notice that is neither a send nor a receive has no signal of its own and is passed over
// silently.
void KTransferTask::emitNearFieldState(const Notice& notice, const QVariantMap& state)
{
    if (isSend(notice))
        emit sigUploadStateChange(state);
    else if (isReceive(notice))
        emit sigDownloadStateChange(state);
}
