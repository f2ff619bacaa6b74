#include "manager/relvane_manager.h"

#include "records/msg_ext_info.h"
#include "sdk/app/cloud_service.h"
#include "sdk/app/core_application.h"
#include "sdk/app/plugin_manager.h"
#include "sdk/app/push_messages.h"
#include "utils/host.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

std::atomic<KRelvaneMgr*> manager = nullptr;

template<typename Component>
Component* component(Component KRelvaneMgr::*member)
{
    KRelvaneMgr* self = manager;
    return self ? &(self->*member) : nullptr;
}

} // namespace

KRelvaneMgr::KRelvaneMgr(QObject* parent)
    : QObject(parent)
    , m_clientIdGenerator([this](qint64 id) { return m_storage.hasMsg(id); })
    , m_startTime(QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss"))
{
    qRegisterMetaType<KRelvane::KMsgExtInfo>();
    qRegisterMetaType<SoftBus::Protocol::RecvUnread>();
    manager = this;
    connectComponents();
    scheduleDelayInit();
}

KRelvaneMgr::~KRelvaneMgr()
{
    // A thread that got its pointer just before may still be using it. The quit sequence has
    // stopped them as a rule, but a host that never ran its event loop has not sent the signal.
    manager = nullptr;
    stopThreads();
}

void KRelvaneMgr::connectComponents()
{
    using Notice = KTransferSoftbussNotice;
    connect(&m_notice, &Notice::sigRelvaneMessageNotice, this,
            &KRelvaneMgr::onRelvaneMessageNotice);
    connect(&m_notice, &Notice::sigRelvaneOfflineMsgNotice, this,
            &KRelvaneMgr::onRelvaneOfflineMsgNotice);
    connect(&m_notice, &Notice::sigRelvaneOfflineMsgReply, this,
            [this](const QString& text, bool pulled) { onRelvaneOfflineMsgReply(text, pulled); });
    connect(&m_notice, &Notice::sigSyncUnreadMsgReply, this, &KRelvaneMgr::onSyncUnreadMsgReply);
    connect(&m_notice, &Notice::sigRelvaneDeviceInfoChange, &m_deviceMgr,
            &KRelvane::Device::KDeviceMgr::onRelvaneDeviceInfoChange);

    if (const QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &KRelvaneMgr::onAboutToQuit);
    if (const KCloudSvrProxy* cloud = KUtils::cloudService())
        connect(cloud, &KCloudSvrProxy::loginStatusChanged, this,
                &KRelvaneMgr::onLoginStatusChanged);

    connect(&m_transferTask, &KTransferTask::sigNearFieldMessageNotice, this,
            &KRelvaneMgr::onNearFieldMessageNotice);
    connect(&m_transferTask, &KTransferTask::sigUploadStateChange, &m_heldSends,
            &KHeldSends::onUploadStateChange);
    connect(&m_sender, &KTransferSoftbussCommunicator::sigSendAllUserDeviceResult, &m_heldSends,
            &KHeldSends::release);

    connect(&m_storage, &KRelvane::KStorage::sigWorkerStarted, this,
            &KRelvaneMgr::onStorgeWorkerStarted);
    connect(&m_storage, &KRelvane::KStorage::sigWorkerFinish, this,
            &KRelvaneMgr::onStorgeWorkerFinish);
}

KRelvaneMgr* KRelvaneMgr::instance()
{
    return manager;
}

KTransferTask* KRelvaneMgr::transferTask()
{
    return component(&KRelvaneMgr::m_transferTask);
}

KTransferSoftbussNotice* KRelvaneMgr::softbussNotice()
{
    return component(&KRelvaneMgr::m_notice);
}

KTransferSoftbussCommunicator* KRelvaneMgr::softbussCommunicator()
{
    return component(&KRelvaneMgr::m_sender);
}

KRelvaneSkin* KRelvaneMgr::skin()
{
    return component(&KRelvaneMgr::m_skin);
}

KRelvaneStatistics* KRelvaneMgr::statistics()
{
    return component(&KRelvaneMgr::m_statistics);
}

KRelvane::Device::KDeviceMgr* KRelvaneMgr::deviceMgr()
{
    return component(&KRelvaneMgr::m_deviceMgr);
}

KRelvane::KStorage* KRelvaneMgr::storage()
{
    return component(&KRelvaneMgr::m_storage);
}

ClientIdGenerator* KRelvaneMgr::clientIdGenerator()
{
    return component(&KRelvaneMgr::m_clientIdGenerator);
}

KHeldSends* KRelvaneMgr::heldSends()
{
    return component(&KRelvaneMgr::m_heldSends);
}

void KRelvaneMgr::initMgr()
{
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the host passes the address as a number.
    m_pushMsgManager = reinterpret_cast<KPushMsgManager*>(property("pushMsgManager").toLongLong());
}

bool KRelvaneMgr::isFeatureEntryAvailable()
{
    if (kentrycontrol::isEntryNeedHide("app/filetransfer"))
        return false;
    const KPluginManager* plugins = KCoreApplication::services().plugins;
    return plugins && !plugins->getPluginPath("softbusfeature", true).isEmpty();
}

QString KRelvaneMgr::resolveLinkPath(const QString& path)
{
    const QFileInfo file(path);
    return file.isSymLink() ? QDir::toNativeSeparators(file.symLinkTarget()) : path;
}

void KRelvaneMgr::setPushParam(KPushMsg& msg, const QString& key, const QVariant& value)
{
    if (!msg.params.contains(key))
        msg.params.insert(key, value.toString());
}

void KRelvaneMgr::setStartPullType(int type)
{
    if (m_startPullType != NotStarted)
        return;
    m_startPullType = type;
    ++m_startPullCount;
}

void KRelvaneMgr::onUpdateCacheMaxSeqId(qint64 seqId)
{
    m_maxSeqId = seqId;
    if (seqId != 0)
        m_statistics.reportSoftbussStatus("updateMaxSeqId");
}
