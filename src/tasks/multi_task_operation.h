#pragma once

#include "tasks/task_operation.h"

namespace SoftBus::Protocol {
struct DeviceInfoList;
struct KMultiTaskInfo;
} // namespace SoftBus::Protocol

/// The task operation that lets the soft bus send one file over several channels at once.
class MultiTaskOperation : public KTaskOperation
{
public:
    using KTaskOperation::KTaskOperation;

    void init() override;
    bool sendFile(const QString& msgId, KMsgType msgType, const QString& path, qint64 size,
                  const QString& taskId, bool nearField) override;
    bool recoverTask(const QString& msgId, const QString& taskId, const QString& ownerId,
                     const QString& peerDeviceId, bool resume,
                     const RecoverCallback& callback) override;
    /// Goes to every device nearby, whichever is named.
    bool sendNearFieldFile(const QString& msgId, const QString& path,
                           const QString& device) override;
    void downloadFile(const QString& taskId, const QString& outputFilePath, qint64 size,
                      const QString& inputFilePath, quint64 clientId,
                      const ProgressCallback& progress) override;
    void pauseTask(const TransferRecord& record, const DoneCallback& done) override;
    void cancelTask(KMsgType msgType, const QString& taskIds, const DoneCallback& done) override;

protected:
    /// As sendFile(), for those devices only; for all of them when the list is empty.
    bool sendFileTo(const SoftBus::Protocol::DeviceInfoList& devices, TransferRecord record);

private:
    using TaskInfo = SoftBus::Protocol::KMultiTaskInfo;

    void registerReceiveInfo();
    bool sendAfresh(const SoftBus::Protocol::DeviceInfoList& devices, TransferRecord record);

    // multi_task_operation_replies.cpp
    CobLifeState onSendReply(int code, const CommunicationContent& content, const QString& msgId);
    /// A resume that the bus refuses sends the file anew, to the same devices.
    CobLifeState onResumeReply(int code, const CommunicationContent& content,
                               const SoftBus::Protocol::DeviceInfoList& devices,
                               const TransferRecord& record);
    void onTaskReply(int code, const CommunicationContent& content, const QString& msgId);
    void onCloudReply(const QString& msgId, qint64 taskId, qint64 fileSize, const TaskInfo& info);
    void onChannelCount(const QString& msgId, const TaskInfo& info);
    void onNearFieldNotice(const TaskInfo& info);
    void onTaskStatusNotice(int code, const CommunicationContent& content);
    void onChannelStateNotice(int code, const CommunicationContent& content);
    static CobLifeState onDownloadReply(const ProgressCallback& progress, int code,
                                        const CommunicationContent& content);
};
