#include "ui/panel_js_handle.h"

#include "manager/relvane_manager.h"
#include "records/identity.h"
#include "sdk/runtime/json_helper.h"
#include "sdk/webview/container.h"
#include "ui/device_json.h"
#include "ui/page_events.h"
#include "ui/skin_resources.h"

KPanelJsHandle::KPanelJsHandle(QObject* parent, KxWebViewAsynJSObject* jsObject)
    : KxWebViewJSApiHandler(parent, jsObject)
{
    connect(&m_watchdog, &HeartbeatWatchdog::timedOut, this, &KPanelJsHandle::sigHeartbeatTimeout);
    if (KRelvane::Device::KDeviceMgr* devices = KRelvaneMgr::deviceMgr())
        devices->addStatusListener(this, "onDeviceStatusChange");
}

void KPanelJsHandle::pageReady(KxWebViewJSContext&)
{
    emit sigWebLoadFinish();
}

std::chrono::milliseconds KPanelJsHandle::heartbeatInterval(const KxWebViewJSContext& context)
{
    return std::chrono::milliseconds(parseContextArgs(context).value("interval").toInt());
}

int KPanelJsHandle::startHeartbeat(std::chrono::milliseconds interval)
{
    m_watchdog.start(interval);
    return static_cast<int>(m_watchdog.interval().count());
}

void KPanelJsHandle::heartbeat(KxWebViewJSContext&)
{
    m_watchdog.beat();
}

void KPanelJsHandle::getQvdHeartbeatTimeoutSec(KxWebViewJSContext& context)
{
    const KRelvaneMgr* manager = KRelvaneMgr::instance();
    context.reply()["result"] = manager ? manager->getQvdHeartbeatTimeoutSec() : 0;
}

void KPanelJsHandle::setInternalHosts(KxWebViewJSContext& context)
{
    const QString text = parseContextArgs(context).value("hosts").toString();
    context.reply()["result"] = !text.isEmpty();
    if (text.isEmpty())
        return;
    const QStringList hosts = text.split(',', Qt::SkipEmptyParts);
    emit sigSetInternalHosts({hosts.begin(), hosts.end()});
}

void KPanelJsHandle::setWebFocus(KxWebViewJSContext& context)
{
    if (KxWebViewContainer* webView = container())
        webView->focusInWebView(true);
    context.reply()["result"] = true;
}

void KPanelJsHandle::getCurrentDevice(KxWebViewJSContext& context)
{
    if (const KRelvane::Device::KDeviceMgr* devices = KRelvaneMgr::deviceMgr())
        context.reply() =
            JsonHelper::convertQJsonToJsonCpp(deviceIdToJson(devices->currentDevice()));
}

void KPanelJsHandle::getSkinIcon(KxWebViewJSContext& context)
{
    replySkinIcons(context);
}

void KPanelJsHandle::onDeviceStatusChange(
    const QList<KRelvane::Device::KDeviceStatusChange>& changes)
{
    sendPageEvent(PageEvent::deviceStatusChange,
                  QJsonObject{{"deviceStatusChangeList", deviceStatusChangeListToJson(changes)}});
}

void KPanelJsHandle::onRelvaneOnlineMsgReply(const QString& msgId, KRelvane::KSendResult result,
                                             int error, qulonglong clientId, int errorType)
{
    const int shownError = PageEvent::shownError(error, errorType);
    sendPageEvent(PageEvent::sendResult, PageEvent::sendResultPayload(msgId, result, shownError));
    if (KRelvaneMgr* manager = KRelvaneMgr::instance())
        manager->handleSendOnlineMsgResult(msgId, result, error, clientId, errorType);
}
