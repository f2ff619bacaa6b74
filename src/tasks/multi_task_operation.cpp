#include "tasks/multi_task_operation.h"

#include "records/enums.h"
#include "records/msg_ext_info.h"
#include "records/task_extra.h"
#include "records/task_requests.h"
#include "records/transfer_data.h"
#include "softbus/communicator_proxy.h"
#include "softbus/reply_to.h"
#include "tasks/stored_msgs.h"
#include "tasks/transfer_task.h"
#include "utils/host.h"
#include "utils/log.h"
#include "utils/names.h"

#include <QFileInfo>
#include <QTimer>

using namespace SoftBus::Protocol;

namespace {

constexpr std::chrono::milliseconds registrationRetryDelay(50);

/// The engine is in the middle of its own work when it asks, so no answer may come at once.
ContentCallback queuedTo(QObject* operation, auto handler)
{
    return SoftBus::replyTo(operation, std::move(handler), SoftBus::Delivery::Queued);
}

void request(QObject* operation, const CommunicationContent& content, auto handler)
{
    KCommunicatorProxy::instance().send(content, queuedTo(operation, std::move(handler)));
}

/// For a request on which a transfer depends: one that cannot be made is answered as failed.
void requestTransfer(QObject* operation, const CommunicationContent& content, auto handler)
{
    const ContentCallback callback = queuedTo(operation, std::move(handler));
    if (const int code = KCommunicatorProxy::instance().send(content, callback);
        code == SoftBus::Error::NotIssued)
        callback(code, {});
}

qint32 channelsOf(const TransferRecord& record)
{
    switch (record.type) {
    case KMsgType::CloudFile:
        return OperationType::cloud;
    case KMsgType::TempSpaceFile:
        return OperationType::tempSpace | (record.nearField ? OperationType::nearField : 0);
    case KMsgType::NearFieldFile:
        return OperationType::nearField;
    default:
        return 0;
    }
}

QString extraOf(const TransferRecord& record)
{
    TaskExtra::Values extra{{TaskExtra::msgId, record.msgId}};
    if (record.type == KMsgType::CloudFile) {
        extra.insert(TaskExtra::callFrom, KUtils::sourceName);
        extra.insert(TaskExtra::userId, KUtils::getUserId());
        extra.insert(TaskExtra::cloudDir,
                     QString("%1|%2").arg(QObject::tr("Application"), QObject::tr("Relvane")));
    }
    return TaskExtra::write(extra);
}

/// The message that travels with the file by near field.
QString nearFieldBodyOf(const TransferRecord& record, const KTransferTask& engine)
{
    const QFileInfo file(record.path);
    KSoftBussRelvane::Protocol::TransferData body{.cmd = KSoftBussRelvane::Protocol::pushDialogCmd,
                                                  .fname = file.fileName(),
                                                  .fsize = file.size(),
                                                  .type = toNumber(KMsgType::NearFieldFile)};
    engine.uploadSendInfo(record.msgId, body);
    return body.toQString();
}

} // namespace

void MultiTaskOperation::init()
{
    registerReceiveInfo();
    KCommunicatorProxy& bus = KCommunicatorProxy::instance();
    bus.listenMessage(
        Operations::TaskStatusNotice,
        queuedTo(this, std::bind_front(&MultiTaskOperation::onTaskStatusNotice, this)));
    bus.listenMessage(
        Operations::TaskChannelNotice,
        queuedTo(this, std::bind_front(&MultiTaskOperation::onChannelStateNotice, this)));
}

void MultiTaskOperation::registerReceiveInfo()
{
    const ReceiveInfoRequest info{.action = KUtils::softbusQueueName, .source = KUtils::sourceName};
    request(this, {.operation = Operations::RegisterReceiveInfo, .body = info.toQString()},
            [this](int code, const CommunicationContent&) {
                if (code == SoftBus::Error::Success) {
                    KUtils::logInfo("registerReceiveInfo success.");
                } else {
                    KUtils::logInfo("registerReceiveInfo failed.");
                    QTimer::singleShot(registrationRetryDelay, this,
                                       &MultiTaskOperation::registerReceiveInfo);
                }
                return CobLifeState::Dead;
            });
}

bool MultiTaskOperation::sendFile(const QString& msgId, KMsgType msgType, const QString& path,
                                  qint64 size, const QString& taskId, bool nearField)
{
    return sendFileTo({}, {.msgId = msgId,
                           .taskId = taskId,
                           .fileSize = size,
                           .path = path,
                           .type = msgType,
                           .nearField = nearField && msgType == KMsgType::TempSpaceFile});
}

bool MultiTaskOperation::sendNearFieldFile(const QString& msgId, const QString& path,
                                           const QString& device)
{
    // The file goes to the one device that the page has named, and to no other.
    DeviceInfo recipient;
    if (!recipient.loadQString(device) || recipient.identifyInfo.deviceId.isEmpty())
        return false;
    DeviceInfoList recipients;
    recipients.devices = {recipient};
    return sendFileTo(recipients, {.msgId = msgId,
                                   .fileSize = QFileInfo(path).size(),
                                   .path = path,
                                   .type = KMsgType::NearFieldFile});
}

bool MultiTaskOperation::sendFileTo(const DeviceInfoList& devices, TransferRecord record)
{
    KTransferTask* engine = owner();
    if (!engine)
        return false;

    const std::optional<Msg::KMsg> stored = StoredMsgs::find(record.msgId);
    KRelvane::KMsgExtInfo extInfo;
    if (stored && extInfo.fromJsonString(stored->extInfo) && !extInfo.ownerId.isEmpty()) {
        record.taskId = stored->taskId;
        engine->resumeTransferRecord(record);
        requestTransfer(
            this, {.taskId = record.taskId.toLongLong(), .operation = Operations::RecoverTask},
            [this, devices, record](int code, const CommunicationContent& content) {
                return onResumeReply(code, content, devices, record);
            });
        return true;
    }
    return sendAfresh(devices, record);
}

bool MultiTaskOperation::sendAfresh(const DeviceInfoList& devices, TransferRecord record)
{
    KTransferTask* engine = owner();
    if (!engine)
        return false;
    // A stop must wait for the new task's id: the one that a refused resume leaves stops nothing.
    record.taskId.clear();

    const SendTaskRequest task{
        .action = KUtils::softbusQueueName,
        .version = 1,
        .content = record.usesNearField() ? nearFieldBodyOf(record, *engine) : QString(),
        .inputPath = record.path,
        .source = KUtils::sourceName,
        .devices = devices,
        .operationTypes = channelsOf(record),
        .expiration = 1,
        .extraJson = extraOf(record),
        .sendOnLowVersion = record.type == KMsgType::NearFieldFile,
    };
    engine->addTransferRecord(record);
    requestTransfer(this, {.operation = Operations::SendFile, .body = task.toQString()},
                    [this, msgId = record.msgId](int code, const CommunicationContent& content) {
                        return onSendReply(code, content, msgId);
                    });
    return true;
}

bool MultiTaskOperation::recoverTask(const QString& msgId, const QString& taskId,
                                     const QString& /*ownerId*/, const QString& /*peerDeviceId*/,
                                     bool /*resume*/, const RecoverCallback& callback)
{
    requestTransfer(this, {.taskId = taskId.toLongLong(), .operation = Operations::RecoverTask},
                    [this, msgId, callback](int code, const CommunicationContent& content) {
                        if (callback)
                            callback(code, code == SoftBus::Error::Success);
                        return onSendReply(code, content, msgId);
                    });
    return true;
}

void MultiTaskOperation::downloadFile(const QString& /*taskId*/, const QString& outputFilePath,
                                      qint64 size, const QString& inputFilePath, quint64 clientId,
                                      const ProgressCallback& progress)
{
    const DownloadTaskRequest task{.inputFilePath = inputFilePath,
                                   .outputFilePath = outputFilePath,
                                   .inputFileSizeInByte = size,
                                   .clientId = clientId,
                                   .action = KUtils::softbusQueueName};
    requestTransfer(this, {.operation = Operations::DownloadFile, .body = task.toQString()},
                    [progress](int code, const CommunicationContent& content) {
                        return onDownloadReply(progress, code, content);
                    });
}

void MultiTaskOperation::pauseTask(const TransferRecord& record, const DoneCallback& done)
{
    request(this, {.taskId = record.taskId.toLongLong(), .operation = Operations::StopTask},
            [this, msgId = record.msgId, done](int code, const CommunicationContent& content) {
                if (done)
                    done();
                onTaskReply(code, content, msgId);
            });
}

void MultiTaskOperation::cancelTask(KMsgType /*msgType*/, const QString& taskIds,
                                    const DoneCallback& done)
{
    // A request has room for one id.
    QStringList ids = taskIds.split(taskIdSeparator);
    while (!ids.isEmpty()) {
        const qint64 taskId = ids.takeFirst().toLongLong();
        request(this, {.taskId = taskId, .operation = Operations::StopTask},
                [done, isLast = ids.isEmpty()](int, const CommunicationContent&) {
                    if (done && isLast)
                        done();
                    return CobLifeState::Dead;
                });
    }
}
