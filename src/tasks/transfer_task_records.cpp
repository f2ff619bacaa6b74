#include "tasks/transfer_task.h"

namespace Channel = SoftBus::Protocol::Channel;

void KTransferTask::addTransferRecord(const TransferRecord& record)
{
    // Left marked, the new task would never be asked for its id and could not be stopped.
    dropTransferRecord(record.msgId);
    m_transferRecords.insert(record.msgId, record);
    m_deletedMsgs.remove(record.msgId);
    m_deletedBeforeTaskId.remove(record.msgId);
}

void KTransferTask::resumeTransferRecord(const TransferRecord& record)
{
    addTransferRecord(record);
    m_closedChannels.reopen({record.msgId, record.taskId, Channel::cloud});
    m_closedChannels.reopen({record.msgId, record.taskId, Channel::tempSpace});
}

bool KTransferTask::findTransferRecord(const QString& msgId, TransferRecord* out) const
{
    const auto found = m_transferRecords.constFind(msgId);
    if (found == m_transferRecords.constEnd())
        return false;
    if (out)
        *out = *found;
    return true;
}

void KTransferTask::dropTransferRecord(const QString& msgId)
{
    m_uploadMarks.remove(msgId);
    m_downloadMarks.remove(msgId);
    m_transferRecords.remove(msgId);
    m_stopsAwaitingTaskId.remove(msgId);
}

void KTransferTask::forgetDeletedMsg(const QString& msgId)
{
    if (const auto record = m_transferRecords.constFind(msgId);
        record != m_transferRecords.constEnd() && !knowsTaskId(*record)) {
        m_deletedBeforeTaskId.insert(msgId, record->type);
    }
    dropTransferRecord(msgId);
    m_openAfterDownload.remove(msgId);
    m_deletedMsgs.insert(msgId);
}

void KTransferTask::setChannelCount(const QString& msgId, int count)
{
    const auto record = m_transferRecords.find(msgId);
    if (count < 0 || record == m_transferRecords.end() || record->channelCount == count)
        return;
    record->channelCount = count;
    emitChannelState(*record);
}

void KTransferTask::onChannelResult(const QString& msgId, KMsgType type, const QString& channel,
                                    TransferState state)
{
    if (type == KMsgType::CloudFile || type == KMsgType::TempSpaceFile)
        m_uploadMarks.remove(msgId);
    m_downloadMarks.remove(msgId);

    const auto record = m_transferRecords.find(msgId);
    if (record == m_transferRecords.end())
        return;
    if (state != TransferState::Failed) {
        record->endedChannels.insert(channel);
    } else if (!record->endedChannels.contains(channel)) {
        record->lostChannels.insert(channel);
        emitChannelState(*record);
    }

    // A channel that was lost and then ended is in both sets, and counts once.
    const int over = (record->lostChannels | record->endedChannels).size();
    if (record->channelCount < 1 || over < record->channelCount)
        return;
    if (record->lostChannels.size() >= record->channelCount)
        emit sigAllChannelFailed({{StateKey::msgId, msgId}});
    dropTransferRecord(msgId);
}

void KTransferTask::emitChannelState(const TransferRecord& record)
{
    emit sigChannelStateChange({{StateKey::count, record.channelCount},
                                {StateKey::lose, QStringList(record.lostChannels.values())},
                                {StateKey::msgId, record.msgId}});
}
