#include "ui/main_panel/page_handler.h"

#include "manager/relvane_manager.h"
#include "ui/main_panel/panel_widget.h"
#include "utils/log.h"

KRelvaneJsHandle::KRelvaneJsHandle(QObject* parent, KxWebViewAsynJSObject* jsObject,
                                   KRelvanePanelWidget* panel)
    : KPanelJsHandle(parent, jsObject)
    , m_panel(panel)
{
    connectTransferTask();
    if (KRelvaneMgr* manager = KRelvaneMgr::instance()) {
        connect(this, &KRelvaneJsHandle::sigQueryOldMsgList, manager,
                &KRelvaneMgr::queryOldMsgList);
        connect(manager, &KRelvaneMgr::sigConfigurationLoaded, this,
                &KRelvaneJsHandle::watchHeartbeatIfSwitchedOn);
    }
}

KRelvaneJsHandle::~KRelvaneJsHandle() = default;

void KRelvaneJsHandle::connectTransferTask()
{
    const KTransferTask* engine = KRelvaneMgr::transferTask();
    if (!engine)
        return;

    using Self = KRelvaneJsHandle;
    connect(engine, &KTransferTask::sigDownloadStateChange, this, &Self::onDownloadStateChange);
    connect(engine, &KTransferTask::sigUploadStateChange, this, &Self::onUploadStateChange);
    connect(engine, &KTransferTask::sigNearFieldCount, this, &Self::onNearFieldCount);
    connect(engine, &KTransferTask::sigUploadCloudSizelimit, this, &Self::onUploadCloudSizelimit);
    connect(engine, &KTransferTask::sigUploadCloudSpaceFull, this, &Self::onUploadCloudSpaceFull);
    connect(engine, &KTransferTask::sigAllChannelFailed, this, &Self::onAllChannelFailed);
    connect(engine, &KTransferTask::sigChannelStateChange, this, &Self::onChannelStateChange);
    connect(engine, &KTransferTask::sigSendNearFieldFileReply, this,
            [this](const QString& msgId, KRelvane::KSendResult result, int error) {
                onSendNearFieldFileReply(msgId, result, KRelvane::KSendError{error});
            });
}

void KRelvaneJsHandle::regHeartbeatMonitor(KxWebViewJSContext& context)
{
    m_askedHeartbeat = heartbeatInterval(context);
    watchHeartbeatIfSwitchedOn();
}

/// The page asks as soon as it has loaded, which is often before the configuration has come.
void KRelvaneJsHandle::watchHeartbeatIfSwitchedOn()
{
    if (!m_askedHeartbeat)
        return;
    const KRelvaneMgr* manager = KRelvaneMgr::instance();
    if (!manager || !manager->getQvdHeartBeatSwitch()) {
        KUtils::logInfo("heart beat is close", "KRelvaneJsHandle::regHeartbeatMonitor");
        return;
    }
    const int interval = startHeartbeat(*std::exchange(m_askedHeartbeat, std::nullopt));
    KUtils::logInfo(QString("heart beat is open interval = %1").arg(interval),
                    "KRelvaneJsHandle::regHeartbeatMonitor");
}
