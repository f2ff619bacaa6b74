#pragma once

#include "records/content.h"
#include "records/transfer_info.h"
#include "tasks/transfer_record.h"

#include <QObject>
#include <QPointer>

#include <functional>

class KTransferTask;

/// Turns the transfer engine's requests into soft-bus tasks and brings their answers back to it.
///
/// It lives on the engine's thread. No operation waits: a callback runs on that thread later, and
/// only if an answer comes. Ids are decimal text.
class KTaskOperation : public QObject
{
public:
    using DoneCallback = std::function<void()>;
    using RecoverCallback = std::function<void(int code, bool success)>;
    using ProgressCallback = std::function<CobLifeState(
        qint64 taskId, const SoftBus::ProtocolWrap::FileTransfer::Info& report)>;

    static constexpr char taskIdSeparator = '|';

    explicit KTaskOperation(const QPointer<KTransferTask>& owner);
    ~KTaskOperation() override;

    /// Null once the engine is gone.
    KTransferTask* owner() const;

    /// Called once, when the thread has started.
    virtual void init() = 0;

    /// Resumes the message's task when it has one. False only when the engine is gone.
    virtual bool sendFile(const QString& msgId, KMsgType msgType, const QString& path, qint64 size,
                          const QString& taskId, bool nearField) = 0;

    virtual bool recoverTask(const QString& msgId, const QString& taskId, const QString& ownerId,
                             const QString& peerDeviceId, bool resume,
                             const RecoverCallback& callback) = 0;

    /// The device is the JSON text of its record, and may be empty.
    virtual bool sendNearFieldFile(const QString& msgId, const QString& path,
                                   const QString& device) = 0;

    /// The input path is the file's id in the temporary space.
    virtual void downloadFile(const QString& taskId, const QString& outputFilePath, qint64 size,
                              const QString& inputFilePath, quint64 clientId,
                              const ProgressCallback& progress) = 0;

    /// Calls back for every answer.
    virtual void pauseTask(const TransferRecord& record, const DoneCallback& done) = 0;

    /// Takes one id, or several joined by taskIdSeparator, and calls back once.
    virtual void cancelTask(KMsgType msgType, const QString& taskIds, const DoneCallback& done) = 0;

private:
    const QPointer<KTransferTask> m_owner;
};
