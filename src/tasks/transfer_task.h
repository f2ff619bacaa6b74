#pragma once

#include "records/file_identity.h"
#include "records/msg.h"
#include "records/send_result.h"
#include "records/transfer_info.h"
#include "tasks/closed_channels.h"
#include "tasks/send_reports.h"
#include "tasks/transfer_record.h"
#include "tasks/transfer_state.h"

#include <QMap>
#include <QThread>
#include <QVariantMap>

#include <memory>
#include <optional>

class KTaskOperation;

namespace SoftBus::Protocol {
struct NearFieldFileTaskNotice;
}

namespace KSoftBussRelvane::Protocol {
struct TransferData;
}

namespace Msg = KRelvane::Msg;

/// Moves the files of messages between this PC and the user's other devices.
///
/// The manager owns it. It works on a thread of its own, takes requests through the invoke
/// methods, and tells of every change with a state map (see transfer_state.h).
class KTransferTask : public QObject
{
    Q_OBJECT

public:
    using Report = SoftBus::ProtocolWrap::FileTransfer::Info;
    using CloudReport = SoftBus::ProtocolWrap::FileTransfer::CloudInfo;
    using NearFieldNotice = SoftBus::Protocol::NearFieldFileTaskNotice;

    KTransferTask();
    ~KTransferTask() override;

    void startThread();
    /// Waits for the work in hand to end.
    void stopThread();

    // Each queues the slot of the same name.
    void invokeUploadFileFromMsg(const Msg::KMsg& msg, bool isNew, bool nearFieldOnly);
    void invokeCancelUpload(const QString& msgId);
    void invokeSendFileToNearfieldDevice(const QString& msgId, const QString& path,
                                         const QString& device);
    void invokeCancelNearFieldTransfer(const QString& msgId);
    void invokeNearFieldRetryRecvFile(const QString& msgId);
    void invokeTempSpaceDownload(const QString& msgId, const QString& fileId,
                                 const QString& fileSize, const QString& path, bool uniqueName);
    void invokeCancelTempSpaceDownload(const QString& msgId);
    bool invokeAutoDownloadOpenFileFromMsgId(const QString& msgId, bool openIfExists);
    void invokeDeleteTransferTask(const QString& msgId);
    void invokeClearAllMsg();
    void invokeUpdateMsgExtInfo(const QString& msgId, const QVariantMap& values);

    /// Copies the fields of a send-to-my-device upload into the body; leaves it alone otherwise.
    void uploadSendInfo(const QString& msgId, KSoftBussRelvane::Protocol::TransferData& body) const;

    void addSendReportRecord(const QString& msgId, const QString& file, qint64 fileSize,
                             qint64 clientId);
    void reportSendResult(const QString& msgId, quint64 clientId, bool success,
                          const QString& channel);

    // For the task operation, on the task thread.

    /// Replaces the message's record if it has one.
    void addTransferRecord(const TransferRecord& record);
    /// The same for a task that goes on after it had ended.
    void resumeTransferRecord(const TransferRecord& record);
    bool findTransferRecord(const QString& msgId, TransferRecord* out) const;
    void dropTransferRecord(const QString& msgId);
    void setChannelCount(const QString& msgId, int count);
    /// Notes the end of one channel, and drops the record when that was the last.
    void onChannelResult(const QString& msgId, KMsgType type, const QString& channel,
                         TransferState state);

    /// Ends the message's upload as failed: the soft bus will say no more of it.
    void onUploadRefused(const QString& msgId, int code);
    void cloudNotify(const QString& msgId, qint64 taskId, qint64 fileSize,
                     const CloudReport& report);
    void tempCloudNotify(const QString& msgId, qint64 taskId, qint64 fileSize, const QString& path,
                         const Report& report);
    void addNearFieldRecipient(const QString& msgId, const QString& deviceId, qint64 taskId);
    void nearFieldFileTaskNotice(const NearFieldNotice& notice, const QString& taskId,
                                 quint64 clientId);

signals:
    bool sigUploadStateChange(const QVariantMap& state);
    bool sigDownloadStateChange(const QVariantMap& state);
    void sigSendNearFieldFileReply(const QString& msgId, KRelvane::KSendResult result, int error);
    void sigNearFieldCount(const QVariantMap& state);
    void sigUploadCloudSizelimit(const QVariantMap& state);
    void sigUploadCloudSpaceFull(const QVariantMap& state);
    void sigNearFieldMessageNotice(const KRelvane::Msg::KMsg& msg);
    void sigAllChannelFailed(const QVariantMap& state);
    void sigChannelStateChange(const QVariantMap& state);

public slots:
    /// True only when a new download was requested.
    bool tempSpaceDownload(const QString& msgId, const QString& fileId, const QString& fileSize,
                           const QString& path, bool uniqueName, bool openIfExists);
    bool cancelTempSpaceDownload(const QString& msgId);
    /// These two always return false: the outcome comes later, as a state.
    bool cancelUpload(const QString& msgId);
    bool cancelNearFieldTransfer(const QString& msgId);
    /// Cancels the message's task and removes the message; false when it is not stored.
    bool deleteTransferTask(const QString& msgId);
    /// A message that is not new is read from the store by its id.
    void uploadFileFromMsg(const Msg::KMsg& msg, bool isNew, bool nearFieldOnly);
    void clearAllMsg();
    bool sendFileToNearfieldDevice(const QString& msgId, const QString& taskKey,
                                   const QString& path, const QString& device);
    void nearFieldRetryRecvFile(const QString& msgId);
    void updateMsgExtInfo(const QString& msgId, const QVariantMap& values);
    /// Downloads the message's file into the user's folder, and opens it.
    void autoDownloadOpenFileFromMsgId(const QString& msgId, bool openIfExists);

private slots:
    void onThreadStarted();
    /// Gives up the near-field receives that were left unfinished more than a day ago.
    void onLoginStatusChanged();

private:
    using Stop = bool (KTransferTask::*)(const QString& msgId);

    /// The empty file that holds the name of a download until its bytes come. The module's
    /// settings keep it as well, for the runs after this one.
    struct ReservedFile
    {
        QString path;
        KRelvane::FileIdentity file;
        bool released = false; ///< Removed when its download failed; the name is free again.

        /// True while the file at the path is still the empty one that was made, in the download
        /// folder.
        bool isHeld() const;
    };

    // transfer_task_records.cpp
    void forgetDeletedMsg(const QString& msgId);
    void emitChannelState(const TransferRecord& record);

    // transfer_task_cancel.cpp
    bool knowsTaskId(const TransferRecord& record) const;
    /// A task that has not told its id cannot be stopped yet: the stop is made once it has.
    void awaitTaskId(const QString& msgId, Stop stop);
    void stopIfAsked(const QString& msgId);
    /// True for a report of a task whose message was deleted before the task told its id, which
    /// it cancels now.
    bool cancelIfDeleted(const QString& msgId, qint64 taskId);

    // transfer_task_upload.cpp
    void announceUpload(const TaskChannel& upload, KMsgType type, qint64 fileSize);
    void finishCloudUpload(const TaskChannel& upload, const CloudReport& report);
    void failCloudUpload(const TaskChannel& upload, const CloudReport& report);
    void fallBackToTempSpace(const TransferRecord& refused);
    void endUpload(const TaskChannel& upload, KMsgType type, TransferState state);
    void emitUploadError(const QString& msgId, TransferError error);
    Msg::KMsg sendToMyDeviceUpload(const QString& msgId) const;

    // transfer_task_download.cpp
    bool isDownloadUnfinished(const QString& msgId, MsgState storedState) const;
    QString reserveFreePath(const QString& msgId, const QString& path);
    /// The message's, whichever run reserved it; null when it has none.
    ReservedFile* reservedFile(const QString& msgId);
    bool holdsReservedFile(const QString& msgId, const QString& path);
    void forgetReservedFile(const QString& msgId);
    bool isReleased(const QString& msgId, const QString& path) const;
    void releaseReservedFile(const QString& msgId);
    void releaseReservedFile(const Msg::KMsg& msg);
    void startDownload(const TransferRecord& record, quint64 clientId);
    bool onDownloadReport(const QString& msgId, qint64 taskId, const Report& report);
    void finishDownload(const TransferRecord& record, const QString& outputPath);
    void stopDownload(const TransferRecord& record);
    void closeDownload(const TransferRecord& record);
    void emitDownloadError(const QString& msgId, TransferError error);

    // transfer_task_cancel.cpp
    void pauseCloudUpload(const TransferRecord& record);
    void pauseSendFile(const TransferRecord& record);
    void cancelOperationTask(KMsgType type, const QString& fileId, const QString& taskId);

    // transfer_task_near_field.cpp
    bool isDuplicateReceive(const NearFieldNotice& notice, quint64 clientId);
    void onNearFieldProgress(const NearFieldTask& task, const NearFieldNotice& notice);
    void onNearFieldStarted(const NearFieldTask& task, const NearFieldNotice& notice,
                            const QString& taskId);
    void recordNearFieldStart(const QString& msgId, const NearFieldNotice& notice,
                              const QString& taskId);
    void onNearFieldSent(const NearFieldTask& task, const NearFieldNotice& notice);
    void onNearFieldReceived(const NearFieldTask& task, const NearFieldNotice& notice,
                             quint64 clientId);
    std::optional<Msg::KMsg> storePendingReceive(const NearFieldNotice& notice, quint64 clientId);
    void onNearFieldFailed(const NearFieldTask& task, const NearFieldNotice& notice);
    void endNearField(const NearFieldTask& task, const NearFieldNotice& notice,
                      TransferState state);
    void emitNearFieldState(const NearFieldNotice& notice, const QVariantMap& state);

    // transfer_task_near_field_tasks.cpp
    bool findOrCreateNearFieldTask(const QString& taskKey, const NearFieldNotice& notice,
                                   NearFieldTask* out);
    QString buildNearFieldRecvTask(const NearFieldNotice& notice, const QString& senderDeviceId,
                                   const QString& recipientDeviceId);
    void releaseNearFieldTask(const QString& taskKey);
    bool tryRerecoverSend(const NearFieldTask& task);

    // Used on the task thread only, and keyed by message id unless a comment says otherwise.
    QMap<QString, TransferRecord> m_transferRecords;
    QSet<QString> m_uploadMarks;   ///< Their start has been emitted.
    QSet<QString> m_downloadMarks; ///< Their task has told its id.
    QSet<QString> m_deletedMsgs;   ///< Deleted while a task might still report.
    ClosedChannels m_closedChannels;
    QHash<QString, bool> m_downloadFinished; ///< Of the latest download; the store may lag behind.
    QSet<QString> m_openAfterDownload;
    QHash<QString, ReservedFile> m_reservedFiles;
    QHash<QString, QList<Stop>> m_stopsAwaitingTaskId;
    QHash<QString, KMsgType> m_deletedBeforeTaskId;  ///< The type of their transfer.
    QHash<QString, NearFieldTask> m_nearFieldTasks;  ///< By task key.
    QHash<QString, NearFieldTask> m_resendTemplates; ///< By owner id; nothing fills it yet.
    QHash<qint64, Msg::KMsg> m_pendingReceives;      ///< By task id; stored once the file is whole.
    QHash<quint64, bool> m_receivedClientIds; ///< True when the store had the message already.

    mutable QMutex m_mutex; ///< Guards m_sendToMyDeviceUploads.
    QHash<QString, Msg::KMsg> m_sendToMyDeviceUploads;
    SendReports m_sendReports;

    QThread m_thread;
    const std::unique_ptr<KTaskOperation> m_operation;
};
