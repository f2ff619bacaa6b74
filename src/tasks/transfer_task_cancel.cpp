/*
 * Stops running transfers and deletes messages together with what belongs to them. A stop looks up
 * the transfer record and pauses its task through m_operation; for a cloud or temp-space transfer
 * the callback then closes the channel key, tells the page and ends the transfer. A stop that
 * comes before the task id is known is kept in m_stopsAwaitingTaskId and run again by stopIfAsked.
 * Deletion cancels the task first, then removes the message from the store, and only when that
 * worked gives up the records and files held for it.
 */
#include "tasks/transfer_task.h"

#include "manager/relvane_manager.h"
#include "records/enums.h"
#include "tasks/state_maps.h"
#include "tasks/stored_msgs.h"
#include "tasks/task_operation.h"
#include "utils/host.h"
#include "utils/images.h"
#include "utils/log.h"

#include <QFileInfo>

namespace Channel = SoftBus::Protocol::Channel;

namespace {

constexpr char deleteTag[] = "KTransferTask::deleteTransferTask";

/// A message's thumbnail path may name any file, such as the picture itself.
void removeOwnThumbnail(const QString& path)
{
    // Canonical paths have links and ".." resolved, so a path that only looks as if it lay in the
    // folder does not pass. A missing file or folder gives an empty string.
    const QString folder = QFileInfo(KUtils::thumbnailDir()).canonicalFilePath();
    const QString file = QFileInfo(path).canonicalFilePath();
    // The added slash keeps a sibling out: "/t/thumbs2/a.png" does not start with "/t/thumbs/".
    // Without the empty check a missing folder would leave just "/" as the prefix, which fits
    // every absolute Unix path.
    if (!folder.isEmpty() && file.startsWith(folder + '/'))
        QFile::remove(file);
}

} // namespace

// The result is false on each path, so it does not tell whether a stop was begun. It has the
// signature that Stop needs, which lets awaitTaskId keep it for later.
bool KTransferTask::cancelUpload(const QString& msgId)
{
    TransferRecord record;
    if (!KUtils::cloudService())
        KUtils::logWarning(QString("cloudService is null msgId:%1").arg(msgId));
    else if (!findTransferRecord(msgId, &record))
        KUtils::logWarning(QString("no found msgInfo msgId:%1").arg(msgId));
    else if (!knowsTaskId(record))
        awaitTaskId(msgId, &KTransferTask::cancelUpload);
    else if (record.type == KMsgType::CloudFile)
        pauseCloudUpload(record);
    else
        pauseSendFile(record);
    return false;
}

void KTransferTask::pauseCloudUpload(const TransferRecord& record)
{
    // The record is captured by value because the caller's one is a local of cancelUpload and may
    // be gone when the callback runs.
    m_operation->pauseTask(record, [this, record] {
        const QString& msgId = record.msgId;
        // A deleted message gets no more state signals. When close() returns false, the callback
        // also ends here, without a signal and with the record untouched.
        if (m_deletedMsgs.contains(msgId)
            || !m_closedChannels.close({msgId, record.taskId, Channel::cloud})) {
            return;
        }
        emit sigUploadStateChange(
            stateMap(TransferState::Cancelled, msgId, KMsgType::CloudFile, Channel::cloud));
        dropTransferRecord(msgId);
        KUtils::logInfo(
            QString("msgId:%1 taskId:%2 path:%3").arg(msgId, record.taskId, record.path),
            "KTransferTask::cancelUpload");
    });
}

void KTransferTask::pauseSendFile(const TransferRecord& record)
{
    m_operation->pauseTask(record, [this, record] {
        constexpr auto type = KMsgType::TempSpaceFile;
        const QString& msgId = record.msgId;
        if (m_deletedMsgs.contains(msgId)
            || !m_closedChannels.close({msgId, record.taskId, Channel::tempSpace})) {
            return;
        }
        if (record.isDownload()) {
            // stopDownload closes the same key once more through closeDownload, which ignores the
            // result, so the close above does not hinder it.
            stopDownload(record);
        } else {
            emit sigUploadStateChange(
                stateMap(TransferState::Cancelled, msgId, type, Channel::tempSpace));
            onChannelResult(msgId, type, Channel::tempSpace, TransferState::Cancelled);
        }
        KUtils::logInfo(
            QString("pause msgId:%1 taskId:%2 filePath:%3").arg(msgId, record.taskId, record.path));
    });
}

// A record that does not use near field passes through all the branches without a log line, since
// the page asks for both kinds of stop and cancelUpload takes care of that one.
bool KTransferTask::cancelNearFieldTransfer(const QString& msgId)
{
    TransferRecord record;
    if (!KUtils::cloudService()) {
        KUtils::logWarning(QString("cloudService is null msgId:%1").arg(msgId));
    } else if (!findTransferRecord(msgId, &record)) {
        KUtils::logWarning(QString("no found msgInfo msgId:%1").arg(msgId));
    } else if (record.usesNearField() && !knowsTaskId(record)) {
        awaitTaskId(msgId, &KTransferTask::cancelNearFieldTransfer);
    } else if (record.usesNearField()) {
        KUtils::logInfo(QString("pauseTaskByOwnerId msgId:%1 taskId:%2 filePath:%3")
                            .arg(msgId, record.taskId, record.path));
        // The end arrives as a near-field notice.
        m_operation->pauseTask(record, {});
    }
    return false;
}

/// A download asks for a task of its own, whatever id its record may have kept from an earlier one.
bool KTransferTask::knowsTaskId(const TransferRecord& record) const
{
    // onDownloadReport sets the mark at the first report with a task id above 0. A download
    // started with a stored id "17" therefore still waits until the new task has reported its own.
    return record.isDownload() ? m_downloadMarks.contains(record.msgId) : !record.taskId.isEmpty();
}

void KTransferTask::awaitTaskId(const QString& msgId, Stop stop)
{
    KUtils::logInfo(QString("stop waits for taskId msgId:%1").arg(msgId));
    QList<Stop>& stops = m_stopsAwaitingTaskId[msgId];
    // Each kind of stop is kept once, so asking twice before the id arrives still pauses once.
    if (!stops.contains(stop))
        stops.append(stop);
}

// take() empties the entry before the stops run, so one that has to wait again can queue itself
// anew without changing the list being walked.
void KTransferTask::stopIfAsked(const QString& msgId)
{
    // The page stops a send both as an upload and as a near-field transfer.
    for (const Stop stop : m_stopsAwaitingTaskId.take(msgId))
        (this->*stop)(msgId);
}

// Catches a task whose id turns up only after its message was deleted. An id of 0 or less leaves
// the entry in place for a later report, and take() makes the cancel happen once.
bool KTransferTask::cancelIfDeleted(const QString& msgId, qint64 taskId)
{
    if (taskId <= 0 || !m_deletedBeforeTaskId.contains(msgId))
        return false;
    cancelOperationTask(m_deletedBeforeTaskId.take(msgId), {}, QString::number(taskId));
    return true;
}

bool KTransferTask::deleteTransferTask(const QString& msgId)
{
    if (!KUtils::cloudService()) {
        KUtils::logWarning(QString("cloudService is null msgId:%1").arg(msgId));
        return false;
    }
    KRelvaneMgr* manager = KRelvaneMgr::instance();
    if (!manager) {
        KUtils::logWarning(QString("KRelvaneMgr is null msgId:%1").arg(msgId));
        return false;
    }
    // Read before the removal, because the type, ids, thumbnail path and reserved file are all
    // needed from it.
    const std::optional<Msg::KMsg> msg = StoredMsgs::find(msgId);
    if (!msg)
        return false;

    // The store hears of a running task's id only by way of the GUI thread.
    const QString runningTaskId = m_transferRecords.value(msgId).taskId;
    // With no record, value() gives a default one with an empty id, and the stored id is used. If
    // the record says "42" and the store still has "", then "42" is cancelled.
    cancelOperationTask(msg->type, msg->fileId,
                        runningTaskId.isEmpty() ? msg->taskId : runningTaskId);
    // A message that the store could not remove stays listed, so it keeps its thumbnail and its
    // reserved file.
    if (manager->syncRemoveMsg(msg->msgId)) {
        forgetDeletedMsg(msgId);
        removeOwnThumbnail(msg->thumbnailPath);
        releaseReservedFile(*msg);
    }
    return true;
}

void KTransferTask::clearAllMsg()
{
    if (!KUtils::cloudService()) {
        KUtils::logWarning("cloudService is null");
        return;
    }
    KRelvaneMgr* manager = KRelvaneMgr::instance();
    if (!manager) {
        KUtils::logWarning("KRelvaneMgr is null");
        return;
    }
    QList<Msg::KMsg> tempSpaceFiles;
    // The rows must be read before the store is cleared. If that fails, nothing has been cancelled
    // yet and everything stays as it was.
    if (!manager->syncSelectMsgs("msg_type=2 and msg_deleted <> 1", &tempSpaceFiles))
        return;

    QStringList taskIds;
    QStringList fileIds;
    for (const Msg::KMsg& picture : tempSpaceFiles) {
        if (!picture.thumbnail)
            continue;
        // The task id wins over the file id: a picture with task "7" and file "a" adds only "7",
        // one with file "b" alone adds "b", and one with neither is skipped.
        if (!picture.taskId.isEmpty())
            taskIds.append(picture.taskId);
        else if (!picture.fileId.isEmpty())
            fileIds.append(picture.fileId);
    }
    if (!taskIds.isEmpty() || !fileIds.isEmpty()) {
        cancelOperationTask(KMsgType::TempSpaceFile, fileIds.join('|'),
                            taskIds.join(KTaskOperation::taskIdSeparator));
    }

    // A copy of the records, since forgetting messages below may change the map while this list is
    // still being walked.
    const QList<TransferRecord> running = m_transferRecords.values();
    for (const TransferRecord& record : running)
        cancelOperationTask(record.type, record.fileId, record.taskId);
    if (!manager->syncClearAllMsg())
        return;
    for (const TransferRecord& record : running)
        forgetDeletedMsg(record.msgId);
    for (const Msg::KMsg& file : tempSpaceFiles)
        releaseReservedFile(file);
    KUtils::clearThumbnailDir();
}

// Only the type and the task id reach cancelTask; fileId serves the log line alone. The lambda
// holds copies, so it does not depend on the caller's strings.
void KTransferTask::cancelOperationTask(KMsgType type, const QString& fileId, const QString& taskId)
{
    if (!KUtils::cloudService()) {
        KUtils::logWarning("cloudService is null", deleteTag);
        return;
    }
    m_operation->cancelTask(type, taskId, [type, fileId, taskId] {
        const QString number = QString::number(toNumber(type));
        if (type == KMsgType::CloudFile) {
            KUtils::logInfo(QString("deleteTransferTask taskId:%1").arg(taskId), deleteTag);
        } else if (type == KMsgType::TempSpaceFile) {
            KUtils::logInfo(
                QString("delete Task msgType:%1 taskId:%2 fileId:%3").arg(number, taskId, fileId),
                deleteTag);
        } else if (type == KMsgType::NearFieldFile) {
            KUtils::logInfo(QString("cancelTaskByOwnerId msgType:%1 taskId:%2").arg(number, taskId),
                            deleteTag);
        }
    });
}

void KTransferTask::updateMsgExtInfo(const QString& msgId, const QVariantMap& values)
{
    if (!KUtils::cloudService()) {
        KUtils::logWarning("cloudService is null");
        return;
    }
    StoredMsgs::updateExtInfo(msgId, values);
}
