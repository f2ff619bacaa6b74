#pragma once

#include "records/device.h"
#include "records/send_result.h"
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
    void getCurrentDevice(KxWebViewJSContext& context);
    void getSkinIcon(KxWebViewJSContext& context);

    // The device manager and the message sender call these by name.
    void onDeviceStatusChange(const QList<KRelvane::Device::KDeviceStatusChange>& changes);
    virtual void onRelvaneOnlineMsgReply(const QString& msgId, KRelvane::KSendResult result,
                                         int error, qulonglong clientId, int errorType);

protected:
    /// The call's "interval".
    static std::chrono::milliseconds heartbeatInterval(const KxWebViewJSContext& context);
    /// Starts the watchdog afresh, and returns the milliseconds that it uses.
    int startHeartbeat(std::chrono::milliseconds interval);

private:
    HeartbeatWatchdog m_watchdog{this};
};
