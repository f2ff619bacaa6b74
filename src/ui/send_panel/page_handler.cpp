#include "ui/send_panel/page_handler.h"

#include "manager/relvane_manager.h"
#include "sdk/app/cloud_config.h"
#include "ui/page_call.h"
#include "ui/send_panel/send_panel.h"
#include "utils/cloud_ipc.h"
#include "utils/host.h"
#include "utils/log.h"

namespace {

constexpr qint64 qrScanGroup = 60;
constexpr qint64 qrScanItem = 61565;

struct QrScanSwitch
{
    std::optional<bool> enabled;
    QString error = "no error";
};

QrScanSwitch readQrScanSwitch()
{
    const KQvdcomb* service = KQvdcomb::getInstance();
    if (!service)
        return {.error = "zvoqvdcomb nullptr"};
    const KQvdcombData::Pointer item = service->getData(qrScanGroup, qrScanItem);
    if (!item)
        return {.error = "module group does not exist"};
    if (item->childsData().isEmpty())
        return {.error = "no modules"};
    const KQvdcombData::Pointer& module = item->childsData().first();
    if (!module)
        return {.error = "module null ptr"};
    return {.enabled = module->jsonValue()["enabled"].toBool()};
}

} // namespace

KSendMyDeviceJsHandle::KSendMyDeviceJsHandle(QObject* parent, KxWebViewAsynJSObject* jsObject,
                                             KSendMyDevicePanel* panel)
    : KPanelJsHandle(parent, jsObject)
    , m_panel(panel)
{
    if (const KTransferTask* engine = KRelvaneMgr::transferTask()) {
        connect(engine, &KTransferTask::sigUploadStateChange, this,
                &KSendMyDeviceJsHandle::onUploadStateChange);
        connect(engine, &KTransferTask::sigSendNearFieldFileReply, this,
                &KSendMyDeviceJsHandle::onSendNearFieldFileReply);
    }
    if (const KTransferSoftbussCommunicator* sender = KRelvaneMgr::softbussCommunicator()) {
        connect(sender, &KTransferSoftbussCommunicator::sigSendAllUserDeviceResult, this,
                &KSendMyDeviceJsHandle::onSendAllUserDeviceResult);
    }
}

const QVariantMap* KSendMyDeviceJsHandle::panelParams(std::source_location caller) const
{
    if (m_panel)
        return &m_panel->params();
    KUtils::logWarning("myDevice is null", caller);
    return nullptr;
}

void KSendMyDeviceJsHandle::regHeartbeatMonitor(KxWebViewJSContext& context)
{
    startHeartbeat(heartbeatInterval(context));
}

void KSendMyDeviceJsHandle::hideSkeletonLoad(KxWebViewJSContext&)
{
    emit sigHideSkeletonLoad();
}

void KSendMyDeviceJsHandle::getSource(KxWebViewJSContext& context)
{
    if (const QVariantMap* params = panelParams())
        PageCall(context).setResult(params->value("src").toString());
}

void KSendMyDeviceJsHandle::isComponentShare(KxWebViewJSContext& context)
{
    if (const QVariantMap* params = panelParams())
        PageCall(context).setResult(params->value("component").toBool());
}

void KSendMyDeviceJsHandle::getBasicInfo(KxWebViewJSContext& context)
{
    PageCall call(context);
    const QVariantMap* params = panelParams();
    call.setResult(params != nullptr);
    if (params)
        call.reply("basicInfo", *params);
}

void KSendMyDeviceJsHandle::getSendingShowTime(KxWebViewJSContext& context)
{
    const KRelvaneMgr* manager = KRelvaneMgr::instance();
    PageCall(context).setResult(manager ? QVariant(manager->getQvdSendingShowTime()) : false);
}

void KSendMyDeviceJsHandle::getQRScanSwitch(KxWebViewJSContext& context)
{
    PageCall call(context);
    const auto [enabled, error] = readQrScanSwitch();
    if (enabled.has_value()) {
        KUtils::logInfo(QString("switch is on %1").arg(*enabled ? "true" : "false"));
        call.reply("qr_scan_enabled", *enabled);
    }
    call.setResult(enabled.has_value());
    call.reply("errorMsg", error);
    KUtils::logInfo(error);
}

void KSendMyDeviceJsHandle::showToastTip(KxWebViewJSContext& context)
{
    PageCall call(context);
    const QString type = call.text("type");
    const QString text = call.text("text");
    KUtils::logInfo(QString("type:%1, text:%2").arg(type, text));

    const KRelvaneMgr* manager = KRelvaneMgr::instance();
    call.setResult(manager != nullptr);
    if (manager)
        manager->showToastTipBySendMyDevice(type, text);
}

void KSendMyDeviceJsHandle::showRelvane(KxWebViewJSContext&)
{
    if (!KUtils::cloudService())
        return KUtils::logWarning("cloudService is null");
    KUtils::logInfo("begin");
    KUtils::callCloudIpc("showRelvaneDlg", {{"src", "sendtomydevicesend"}});
}
