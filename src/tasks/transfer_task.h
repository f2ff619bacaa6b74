#pragma once

#include "records/msg.h"
#include "records/send_result.h"
#include "tasks/reply_receivers.h"
#include "tasks/send_reports.h"
#include "tasks/transfer_record.h"
#include "tasks/transfer_state.h"

#include <QMap>
#include <QThread>
#include <QVariantMap>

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
    KTransferTask();
    ~KTransferTask() override;

    void startThread();
    void stopThread();

    // Each queues the slot of the same name.
    void invokeUploadFileFromMsg(const Msg::KMsg& msg, bool isNew, bool nearFieldOnly,
                                 QObject* requester);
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

    /// Who asked for a send-to-my-device upload; null for any other message.
    QObject* uploadRequester(const QString& msgId);
    /// Copies the fields of a send-to-my-device upload into the body; leaves it alone otherwise.
    void uploadSendInfo(const QString& msgId, KSoftBussRelvane::Protocol::TransferData& body) const;

    void addDestroyedReceiver(QObject* receiver);
    bool isReceiverDestroyed(const QObject* receiver) const;

    void addSendReportRecord(const QString& msgId, const QString& file, qint64 fileSize,
                             qint64 clientId);
    void reportSendResult(const QString& msgId, quint64 clientId, bool success,
                          const QString& channel);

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
};
