#include "tasks/transfer_task.h"

#include "manager/relvane_manager.h"
#include "records/enums.h"
#include "records/transfer_data.h"
#include "store/msg_update.h"
#include "tasks/state_maps.h"
#include "tasks/stored_msgs.h"
#include "tasks/task_operation.h"
#include "utils/log.h"

using namespace SoftBus::ProtocolWrap::FileTransfer;
namespace Channel = SoftBus::Protocol::Channel;
namespace MsgField = KRelvane::MsgField;

namespace {

constexpr char cloudTag[] = "KTransferTask::cloudNotify";

bool mayUseNearField(FuncSource source)
{
    const KRelvaneMgr* manager = KRelvaneMgr::instance();
    return manager && manager->getQvdNearfieldSwitch() && source != FuncSource::SendToMyDevice;
}

/// The file id of the temporary space means nothing to the cloud that refused the file.
void retypeIfCloudFile(const QString& msgId)
{
    const std::optional<Msg::KMsg> msg = StoredMsgs::find(msgId);
    if (msg && msg->type == KMsgType::CloudFile)
        StoredMsgs::update(msgId, {{MsgField::type, toNumber(KMsgType::TempSpaceFile)}});
}

/// Why an upload failed, as the pages are told.
TransferError uploadErrorOf(qint32 errorCode)
{
    switch (errorCode) {
    case ErrorCode::spaceUnavailable:
        return TransferError::TempSpace;
    case ErrorCode::sourceUnreadable:
        return TransferError::FileUnreadable;
    case ErrorCode::sourceChanged:
        return TransferError::FileChanged;
    default:
        return TransferError::General;
    }
}

QVariantMap uploadState(TransferState state, const TaskChannel& upload, KMsgType type,
                        const QVariantMap& ownKeys = {})
{
    return stateMap(state, upload.owner, type, upload.channel, ownKeys);
}

QVariantMap uploadProgress(const TaskChannel& upload, KMsgType type, const Info& report)
{
    return progressMap(TransferState::UploadProgress, upload.owner, type, upload.channel,
                       percentOf(report.outputFileSizeInByte, report.inputFileSizeInByte));
}

} // namespace

void KTransferTask::uploadFileFromMsg(const Msg::KMsg& msg, bool isNew, bool nearFieldOnly)
{
    const QString msgId = QString::number(msg.msgId);
    if (isNew)
        StoredMsgs::insert(msg);
    std::optional<Msg::KMsg> upload = isNew ? msg : StoredMsgs::find(msgId);
    if (!upload) {
        KUtils::logWarning(QString("no found msgId:%1").arg(msgId));
        return;
    }

    if (msg.funcSource == FuncSource::SendToMyDevice) {
        const QMutexLocker lock(&m_mutex);
        m_sendToMyDeviceUploads.insert(msgId, *upload);
    }
    m_operation->sendFile(msgId, nearFieldOnly ? KMsgType::NearFieldFile : upload->type,
                          upload->filePath, upload->fileSize, upload->taskId,
                          nearFieldOnly || mayUseNearField(msg.funcSource));
}

Msg::KMsg KTransferTask::sendToMyDeviceUpload(const QString& msgId) const
{
    const QMutexLocker lock(&m_mutex);
    return m_sendToMyDeviceUploads.value(msgId);
}

void KTransferTask::uploadSendInfo(const QString& msgId,
                                   KSoftBussRelvane::Protocol::TransferData& body) const
{
    const QMutexLocker lock(&m_mutex);
    const auto upload = m_sendToMyDeviceUploads.constFind(msgId);
    if (upload == m_sendToMyDeviceUploads.constEnd())
        return;
    body.sendSource = toNumber(upload->funcSource);
    body.sendTime = upload->sendTime;
    body.selectedDeviceIds = upload->selectedDeviceIds;
    body.triggerMethod = upload->triggerMethod;
    body.scanFileId = upload->scanFileId;
}

void KTransferTask::onUploadRefused(const QString& msgId, int code)
{
    if (!m_transferRecords.contains(msgId))
        return;
    KUtils::logWarning(QString("task refused msgId:%1 code:%2").arg(msgId, QString::number(code)));
    emitUploadError(msgId, TransferError::General);
    dropTransferRecord(msgId);
}

void KTransferTask::cloudNotify(const QString& msgId, qint64 taskId, qint64 fileSize,
                                const CloudReport& report)
{
    constexpr auto type = KMsgType::CloudFile;
    const TaskChannel upload{msgId, QString::number(taskId), Channel::cloud};
    if (cancelIfDeleted(msgId, taskId) || !m_transferRecords.contains(msgId)
        || m_closedChannels.contains(upload)) {
        return;
    }
    announceUpload(upload, m_transferRecords[msgId].type, fileSize);

    switch (report.transferStatus) {
    case Status::Running:
        emit sigUploadStateChange(uploadProgress(upload, type, report));
        break;
    case Status::Cancelled:
        KUtils::logInfo(QString("uploadCloudSpace cancel msgId:%1").arg(msgId));
        emit sigUploadStateChange(uploadState(TransferState::Cancelled, upload, type));
        endUpload(upload, type, TransferState::Cancelled);
        break;
    case Status::Finished:
        finishCloudUpload(upload, report);
        break;
    case Status::Failed:
        failCloudUpload(upload, report);
        break;
    default:
        break;
    }
}

void KTransferTask::finishCloudUpload(const TaskChannel& upload, const CloudReport& report)
{
    const TransferRecord record = m_transferRecords.value(upload.owner);
    const QString& fileId = report.outputFilePath;
    KUtils::logInfo(QString("uploadCloudSpace finish msgId:%1 fileId:%2 newName:%3")
                        .arg(record.msgId, fileId, report.newFileName),
                    cloudTag);
    if (fileId.isEmpty())
        return;

    const QString ownerId = StoredMsgs::takeOwnerId(record.msgId);
    emit sigUploadStateChange(uploadState(TransferState::Finished, upload, record.type,
                                          {{StateKey::fileSize, record.fileSize},
                                           {StateKey::fileId, fileId},
                                           {StateKey::path, record.path},
                                           {StateKey::cloudPath, report.virtualPath},
                                           {StateKey::newFileName, report.newFileName},
                                           {StateKey::ownerId, ownerId}}));
    endUpload(upload, KMsgType::CloudFile, TransferState::Finished);
}

void KTransferTask::failCloudUpload(const TaskChannel& upload, const CloudReport& report)
{
    const int detailErrorCode = report.detailErrorCode;
    const TransferRecord record = m_transferRecords.value(upload.owner);
    KUtils::logInfo(QString("uploadCloudSpace error msgId:%1 errorCode:%2")
                        .arg(record.msgId, QString::number(detailErrorCode)),
                    cloudTag);

    if (detailErrorCode == CloudError::spaceFull || detailErrorCode == CloudError::fileTooLarge) {
        const QVariantMap refusal{{StateKey::msgId, record.msgId},
                                  {StateKey::taskId, record.taskId},
                                  {StateKey::path, record.path},
                                  {StateKey::fileSize, record.fileSize}};
        if (detailErrorCode == CloudError::spaceFull)
            emit sigUploadCloudSpaceFull(refusal);
        else
            emit sigUploadCloudSizelimit(refusal);
        m_closedChannels.close(upload);
        fallBackToTempSpace(record);
        return;
    }

    if (detailErrorCode == CloudError::cancelled)
        emit sigUploadStateChange(
            uploadState(TransferState::Cancelled, upload, KMsgType::CloudFile));
    else
        emitUploadError(record.msgId, uploadErrorOf(report.errorCode));
    endUpload(upload, KMsgType::CloudFile, TransferState::Failed);
}

void KTransferTask::fallBackToTempSpace(const TransferRecord& refused)
{
    constexpr auto type = KMsgType::TempSpaceFile;
    const QString& msgId = refused.msgId;
    const bool nearField = mayUseNearField(sendToMyDeviceUpload(msgId).funcSource);
    // The new task takes the record over first: lost from the refused task's record, the cloud
    // would be its only channel, and the send would be taken for failed while it goes on.
    m_operation->sendFile(msgId, type, refused.path, refused.fileSize, {}, nearField);
    onChannelResult(msgId, KMsgType::CloudFile, Channel::cloud, TransferState::Failed);
    // Nor is the cloud one of the new task's channels. Counted among them, it would end the
    // transfer while one of them still runs.
    if (const auto record = m_transferRecords.find(msgId); record != m_transferRecords.end())
        record->lostChannels.clear();
    if (!nearField)
        StoredMsgs::update(msgId, {{MsgField::type, toNumber(type)}, {MsgField::taskId, ""}});
}

void KTransferTask::tempCloudNotify(const QString& msgId, qint64 taskId, qint64 fileSize,
                                    const QString& path, const Report& report)
{
    constexpr auto type = KMsgType::TempSpaceFile;
    const TaskChannel upload{msgId, QString::number(taskId), Channel::tempSpace};
    if (cancelIfDeleted(msgId, taskId) || !m_transferRecords.contains(msgId)
        || m_closedChannels.contains(upload)) {
        return;
    }
    announceUpload(upload, type, fileSize);

    switch (report.transferStatus) {
    case Status::Running:
        emit sigUploadStateChange(uploadProgress(upload, type, report));
        break;
    case Status::Failed:
        KUtils::logInfo(QString("uploadTempSpace error msgId:%1 errorCode:%2")
                            .arg(msgId, QString::number(report.errorCode)));
        emitUploadError(msgId, uploadErrorOf(report.errorCode));
        endUpload(upload, type, TransferState::Failed);
        break;
    case Status::Paused:
    case Status::Cancelled:
        KUtils::logInfo(QString("uploadTempSpace pause or cancel msgId:%1 status:%2")
                            .arg(msgId, QString::number(toNumber(report.transferStatus))));
        emit sigUploadStateChange(uploadState(TransferState::Cancelled, upload, type));
        endUpload(upload, type, TransferState::Cancelled);
        break;
    case Status::Finished: {
        const QString& fileId = report.outputFilePath;
        const QString ownerId = StoredMsgs::takeOwnerId(msgId);
        retypeIfCloudFile(msgId);
        KUtils::logInfo(QString("uploadTempSpace finish msgId:%1 fileId:%2 ownerId:%3")
                            .arg(msgId, fileId, ownerId));
        emit sigUploadStateChange(uploadState(TransferState::Finished, upload, type,
                                              {{StateKey::fileSize, fileSize},
                                               {StateKey::fileId, fileId},
                                               {StateKey::path, path},
                                               {StateKey::ownerId, ownerId},
                                               {StateKey::taskId, taskId}}));
        endUpload(upload, type, TransferState::Finished);
        break;
    }
    default:
        break;
    }
}

void KTransferTask::announceUpload(const TaskChannel& upload, KMsgType type, qint64 fileSize)
{
    if (m_uploadMarks.contains(upload.owner))
        return;
    m_uploadMarks.insert(upload.owner);
    m_transferRecords[upload.owner].taskId = upload.taskId;
    emit sigUploadStateChange(uploadState(TransferState::UploadStarted, upload, type,
                                          {{StateKey::taskId, upload.taskId},
                                           {StateKey::fileSize, fileSize},
                                           {StateKey::recipientDeviceId, ""}}));
    stopIfAsked(upload.owner);
}

void KTransferTask::endUpload(const TaskChannel& upload, KMsgType type, TransferState state)
{
    m_closedChannels.close(upload);
    onChannelResult(upload.owner, type, upload.channel, state);
}

void KTransferTask::emitUploadError(const QString& msgId, TransferError error)
{
    emit sigUploadStateChange({{StateKey::status, toNumber(TransferState::Failed)},
                               {StateKey::msgId, msgId},
                               {StateKey::error, toNumber(error)}});
}
