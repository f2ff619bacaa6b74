#pragma once

#include "sdk/webview/js_api_handler.h"
#include "ui/heartbeat_watchdog.h"

#include <QSet>

/// The page methods that both panels' handlers offer. Lives on the GUI thread, as a child of the
/// page's root object.
class KPanelJsHandle : public KxWebViewJSApiHandler
{
    Q_OBJECT

public:
    KPanelJsHandle(QObject* parent, KxWebViewAsynJSObject* jsObject);

signals:
    void sigWebLoadFinish();
    void sigHeartbeatTimeout();
    void sigSetInternalHosts(const QSet<QString>& hosts);

public slots:
    void pageReady(KxWebViewJSContext& context);
    void heartbeat(KxWebViewJSContext& context);
    void getQvdHeartbeatTimeoutSec(KxWebViewJSContext& context);
    void setInternalHosts(KxWebViewJSContext& context);
    void setWebFocus(KxWebViewJSContext& context);

protected:
    /// Starts the watchdog with the call's "interval", and returns the milliseconds that it uses.
    int startHeartbeat(const KxWebViewJSContext& context);

private:
    HeartbeatWatchdog m_watchdog{this};
};
