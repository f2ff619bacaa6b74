#include "ui/panel_js_handle.h"

#include "manager/relvane_manager.h"
#include "sdk/webview/container.h"

KPanelJsHandle::KPanelJsHandle(QObject* parent, KxWebViewAsynJSObject* jsObject)
    : KxWebViewJSApiHandler(parent, jsObject)
{
    connect(&m_watchdog, &HeartbeatWatchdog::timedOut, this, &KPanelJsHandle::sigHeartbeatTimeout);
}

void KPanelJsHandle::pageReady(KxWebViewJSContext&)
{
    emit sigWebLoadFinish();
}

int KPanelJsHandle::startHeartbeat(const KxWebViewJSContext& context)
{
    m_watchdog.start(
        std::chrono::milliseconds(parseContextArgs(context).value("interval").toInt()));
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
