#include "tasks/multi_task_operation.h"

#include "manager/relvane_manager.h"
#include "records/bus_device.h"
#include "records/enums.h"
#include "records/near_field.h"
#include "records/task_extra.h"
#include "records/task_reports.h"
#include "tasks/stored_msgs.h"
#include "tasks/transfer_task.h"
#include "utils/log.h"
#include "utils/names.h"

#include <algorithm>

using namespace SoftBus::Protocol;
using namespace SoftBus::ProtocolWrap::FileTransfer;

namespace {

NearFieldTaskType nearFieldTypeOf(TaskType type)
{
    switch (type) {
    case TaskType::Send:
        return NearFieldTaskType::Send;
    case TaskType::Receive:
        return NearFieldTaskType::Receive;
    }
    return NearFieldTaskType::Unknown;
}

NearFieldFileTaskNotice nearFieldNoticeOf(const KMultiTaskInfo& info)
{
    NearFieldFileTaskNotice notice{{
        .ownerId = TaskExtra::read(info.extraJson).value(TaskExtra::ownerId),
        .fileId = info.isSender ? info.outputFilePath : info.inputFilePath,
        .taskId = info.taskId,
        .filePath = info.isSender ? info.inputFilePath : info.outputFilePath,
        .fileSize = info.inputFileSizeInByte,
        .currentOffset = info.outputFileSizeInByte,
        .taskType = toNumber(nearFieldTypeOf(info.taskType)),
        .fileResult = info.detailErrorCode,
        .fileStatus = info.detailTranslateStatus,
        .ip = info.msg.ip,
        .port = info.msg.port,
        .time = info.time,
    }};
    notice.deviceId = info.channel;
    notice.bodyContent = info.msg.body.content;
    notice.appId = info.msg.from.appId;
    notice.userId = info.msg.from.userId;
    return notice;
}

/// Whether the soft bus has given up the request. One unreadable reply does not mean that.
bool isRefusal(int code, const CommunicationContent& content)
{
    return code != SoftBus::Error::Success && code != SoftBus::Error::Undecodable
           && !KMultiTaskInfo().loadFrom(content.body);
}

} // namespace

CobLifeState MultiTaskOperation::onSendReply(int code, const CommunicationContent& content,
                                             const QString& msgId)
{
    if (!isRefusal(code, content)) {
        onTaskReply(code, content, msgId);
        return CobLifeState::Alive;
    }
    if (owner())
        owner()->onUploadRefused(msgId, code);
    return CobLifeState::Dead;
}

CobLifeState MultiTaskOperation::onResumeReply(int code, const CommunicationContent& content,
                                               const DeviceInfoList& devices,
                                               const TransferRecord& record)
{
    if (!isRefusal(code, content))
        return onSendReply(code, content, record.msgId);
    // The bus no longer has the task, as when it has lost its own files: without this the file
    // could never set out again under its message.
    KUtils::logInfo(QString("resume refused msgId:%1 code:%2, sending anew")
                        .arg(record.msgId, QString::number(code)));
    StoredMsgs::takeOwnerId(record.msgId);
    sendAfresh(devices, record);
    return CobLifeState::Dead;
}

void MultiTaskOperation::onTaskReply(int code, const CommunicationContent& content,
                                     const QString& msgId)
{
    TaskInfo info;
    if (code != SoftBus::Error::Success || !owner() || !info.loadFrom(content.body))
        return;

    if (info.channel == Channel::tempSpace) {
        owner()->tempCloudNotify(msgId, info.taskId, info.inputFileSizeInByte, info.inputFilePath,
                                 info);
    } else if (info.channel == Channel::cloud) {
        onCloudReply(msgId, info.taskId, info.inputFileSizeInByte, info);
    } else if (info.channel == Channel::ping) {
        onChannelCount(msgId, info);
    } else {
        owner()->addNearFieldRecipient(msgId, info.channel, info.taskId);
        onNearFieldNotice(info);
    }
}

void MultiTaskOperation::onCloudReply(const QString& msgId, qint64 taskId, qint64 fileSize,
                                      const TaskInfo& info)
{
    const TaskExtra::Values extra = TaskExtra::read(info.extraJson);
    const CloudInfo report{info, extra.value(TaskExtra::cloudDir),
                           extra.value(TaskExtra::newFileName),
                           extra.value(TaskExtra::virtualPath)};
    owner()->cloudNotify(msgId, taskId, fileSize, report);
}

void MultiTaskOperation::onChannelCount(const QString& msgId, const TaskInfo& info)
{
    emit owner()->sigNearFieldCount({{StateKey::msgId, msgId},
                                     {StateKey::count, info.channelCount},
                                     {StateKey::lostCount, info.loseChannelList.size()}});
    for (const QString& channel : info.loseChannelList)
        owner()->onChannelResult(msgId, KMsgType::NearFieldFile, channel, TransferState::Failed);

    if (const KRelvaneStatistics* statistics = KRelvaneMgr::statistics()) {
        const QList<NearChannelInfo>& nearby = info.nearChannelInfoList;
        const qint64 receiving =
            std::count_if(nearby.begin(), nearby.end(), [](const auto& device) {
                return device.type == NearChannelInfo::receiving;
            });
        statistics->reportMultiChannelDevice(nearby.size(), receiving,
                                             qint64{info.channelCount} - nearby.size());
    }
}

void MultiTaskOperation::onNearFieldNotice(const TaskInfo& info)
{
    KUtils::logInfo("MultiTaskOperation::onNearFieldNotice called.");
    owner()->nearFieldFileTaskNotice(nearFieldNoticeOf(info), QString::number(info.taskId),
                                     info.clientId);
}

void MultiTaskOperation::onTaskStatusNotice(int code, const CommunicationContent& content)
{
    TaskInfo info;
    if (code == SoftBus::Error::Success && owner() && info.loadFrom(content.body)
        && info.action == KUtils::softbusQueueName) {
        onNearFieldNotice(info);
    }
}

void MultiTaskOperation::onChannelStateNotice(int code, const CommunicationContent& content)
{
    TaskChannelNotice notice;
    if (code != SoftBus::Error::Success || !owner() || !notice.loadQString(content.body))
        return;

    int count = 0;
    for (const TaskChannelInfo& channels : notice.list) {
        if (channels.state == TaskChannelInfo::State::Searching)
            return;
        count += channels.subList.size();
    }
    owner()->setChannelCount(TaskExtra::read(notice.extraJson).value(TaskExtra::msgId), count);
}

CobLifeState MultiTaskOperation::onDownloadReply(const ProgressCallback& progress, int code,
                                                 const CommunicationContent& content)
{
    if (!progress)
        return CobLifeState::Dead;
    if (isRefusal(code, content)) {
        progress(content.taskId,
                 {.transferStatus = Status::Failed, .errorCode = ErrorCode::general});
        return CobLifeState::Dead;
    }
    // A failure's code says less than its body does.
    if (TaskInfo info; info.loadFrom(content.body))
        progress(content.taskId, info);
    return CobLifeState::Alive;
}
