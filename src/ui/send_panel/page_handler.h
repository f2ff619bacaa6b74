#pragma once

#include "records/msg.h"
#include "records/send_result.h"
#include "ui/panel_js_handle.h"

#include <source_location>

class KSendMyDevicePanel;
class PageCall;

/// The send page's handler "relvane.sendmydevice". Lives on the GUI thread, as a child of the
/// page's root object. It hears of every upload and send of the module; the page picks out its own.
/// A send that it has begun goes on, and gets its state, once the panel is gone.
class KSendMyDeviceJsHandle : public KPanelJsHandle
{
    Q_OBJECT

public:
    KSendMyDeviceJsHandle(QObject* parent, KxWebViewAsynJSObject* jsObject,
                          KSendMyDevicePanel* panel);

signals:
    void sigHideSkeletonLoad();

public slots:
    // The panel and its host.
    void regHeartbeatMonitor(KxWebViewJSContext& context);
    void hideSkeletonLoad(KxWebViewJSContext& context);
    void getSource(KxWebViewJSContext& context);
    void isComponentShare(KxWebViewJSContext& context);
    void getBasicInfo(KxWebViewJSContext& context);
    void getSendingShowTime(KxWebViewJSContext& context);
    void getQRScanSwitch(KxWebViewJSContext& context);
    void showToastTip(KxWebViewJSContext& context);
    void showRelvane(KxWebViewJSContext& context);

    // Sending.
    void sendSelectDevice(KxWebViewJSContext& context);
    void cancelSend(KxWebViewJSContext& context);
    bool onUploadStateChange(const QVariantMap& state);
    void onSendNearFieldFileReply(const QString& msgId, KRelvane::KSendResult result, int error);
    void onSendAllUserDeviceResult(const QString& msgId, KRelvane::KSendResult result, int error);

private:
    /// Null, with a warning in the caller's name, when the panel is gone.
    const QVariantMap*
    panelParams(std::source_location caller = std::source_location::current()) const;

    bool sendCloudFile(PageCall& call, const QVariantMap& params);
    void sendLocalFile(PageCall& call, const QString& path);
    void sendFile(PageCall& call, const KRelvane::Msg::KMsg& msg);
    void endCloudSend(const QString& msgId);

    const QPointer<KSendMyDevicePanel> m_panel;
    /// Cloud files go out as one message, which has no upload to stop: these still wait for
    /// their result, and a cancel ends the wait.
    QSet<QString> m_cloudSends;
};
