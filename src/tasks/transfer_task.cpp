#include "tasks/transfer_task.h"

#include "manager/relvane_manager.h"
#include "manager/statistics.h"
#include "sdk/app/cloud_service.h"
#include "softbus/communicator_proxy.h"
#include "tasks/multi_task_operation.h"
#include "utils/host.h"

namespace {

template<typename... Args>
bool queue(KTransferTask* engine, const char* slot, const Args&... args)
{
    return QMetaObject::invokeMethod(engine, slot, Qt::QueuedConnection, args...);
}

} // namespace

KTransferTask::KTransferTask()
    : m_operation(std::make_unique<MultiTaskOperation>(this))
{
    m_thread.setObjectName("relvane-tasks");
    qRegisterMetaType<KMsgType>("KMsgType");
    qRegisterMetaType<Msg::KMsg>("Msg::KMsg");
}

KTransferTask::~KTransferTask()
{
    stopThread();
}

void KTransferTask::startThread()
{
    // The transport lives on the thread that asks first, which must not be one that stops early.
    KCommunicatorProxy::instance();

    connect(&m_thread, &QThread::started, this, &KTransferTask::onThreadStarted);
    m_operation->moveToThread(&m_thread);
    moveToThread(&m_thread);
    m_thread.start();
}

void KTransferTask::stopThread()
{
    m_thread.quit();
    m_thread.wait();
}

void KTransferTask::onThreadStarted()
{
    m_operation->init();
    if (KCloudSvrProxy* cloud = KUtils::cloudService()) {
        connect(cloud, &KCloudSvrProxy::loginStatusChanged, this,
                &KTransferTask::onLoginStatusChanged);
    }
}

void KTransferTask::invokeUploadFileFromMsg(const Msg::KMsg& msg, bool isNew, bool nearFieldOnly)
{
    if (KRelvaneStatistics* statistics = KRelvaneMgr::statistics())
        statistics->addRecentFile(msg.fileName, msg.fileSize);
    queue(this, "uploadFileFromMsg", Q_ARG(Msg::KMsg, msg), Q_ARG(bool, isNew),
          Q_ARG(bool, nearFieldOnly));
}

void KTransferTask::invokeCancelUpload(const QString& msgId)
{
    queue(this, "cancelUpload", Q_ARG(QString, msgId));
}

void KTransferTask::invokeSendFileToNearfieldDevice(const QString& msgId, const QString& path,
                                                    const QString& device)
{
    queue(this, "sendFileToNearfieldDevice", Q_ARG(QString, msgId), Q_ARG(QString, QString()),
          Q_ARG(QString, path), Q_ARG(QString, device));
}

void KTransferTask::invokeCancelNearFieldTransfer(const QString& msgId)
{
    queue(this, "cancelNearFieldTransfer", Q_ARG(QString, msgId));
}

void KTransferTask::invokeNearFieldRetryRecvFile(const QString& msgId)
{
    queue(this, "nearFieldRetryRecvFile", Q_ARG(QString, msgId));
}

void KTransferTask::invokeTempSpaceDownload(const QString& msgId, const QString& fileId,
                                            const QString& fileSize, const QString& path,
                                            bool uniqueName)
{
    queue(this, "tempSpaceDownload", Q_ARG(QString, msgId), Q_ARG(QString, fileId),
          Q_ARG(QString, fileSize), Q_ARG(QString, path), Q_ARG(bool, uniqueName),
          Q_ARG(bool, false));
}

void KTransferTask::invokeCancelTempSpaceDownload(const QString& msgId)
{
    queue(this, "cancelTempSpaceDownload", Q_ARG(QString, msgId));
}

bool KTransferTask::invokeAutoDownloadOpenFileFromMsgId(const QString& msgId, bool openIfExists)
{
    return queue(this, "autoDownloadOpenFileFromMsgId", Q_ARG(QString, msgId),
                 Q_ARG(bool, openIfExists));
}

void KTransferTask::invokeDeleteTransferTask(const QString& msgId)
{
    queue(this, "deleteTransferTask", Q_ARG(QString, msgId));
}

void KTransferTask::invokeClearAllMsg()
{
    queue(this, "clearAllMsg");
}

void KTransferTask::invokeUpdateMsgExtInfo(const QString& msgId, const QVariantMap& values)
{
    queue(this, "updateMsgExtInfo", Q_ARG(QString, msgId), Q_ARG(QVariantMap, values));
}

void KTransferTask::addSendReportRecord(const QString& msgId, const QString& file, qint64 fileSize,
                                        qint64 clientId)
{
    m_sendReports.add(msgId, file, fileSize, clientId);
}

void KTransferTask::reportSendResult(const QString& msgId, quint64 clientId, bool success,
                                     const QString& channel)
{
    m_sendReports.report(msgId, clientId, success, channel);
}
