#pragma once

#include "sdk/webview/js_api_handler.h"

namespace SoftBus::Business::JsApiHander {

/// The page handler "softbus.communicator": each method is one operation of the proxy. It keeps no
/// state, and what it has registered ends with it. GUI thread.
class KCommunicatorJSHandler : public KxWebViewJSApiHandler
{
    Q_OBJECT

public:
    using KxWebViewJSApiHandler::KxWebViewJSApiHandler;

public slots:
    void isDeviceOnline(KxWebViewJSContext& context);
    void appendDeviceAbility(KxWebViewJSContext& context);
    void getDeviceInfoList(KxWebViewJSContext& context);
    void getDeviceInfo(KxWebViewJSContext& context);
    void getCurrentDeviceInfo(KxWebViewJSContext& context);
    void renameDevice(KxWebViewJSContext& context);
    void deleteDeviceInfo(KxWebViewJSContext& context);
    void sendMsg(KxWebViewJSContext& context);
    void handleMsg(KxWebViewJSContext& context);
    void listenCurrentDeviceOnlineChange(KxWebViewJSContext& context);
    void listenMsg(KxWebViewJSContext& context);
    void listenOfflineMsgNotice(KxWebViewJSContext& context);
    void listenDeviceInfoChange(KxWebViewJSContext& context);
    void queryOfflineMsg(KxWebViewJSContext& context);
    void pingNearFieldDevice(KxWebViewJSContext& context);
    void listenFileTaskInfo(KxWebViewJSContext& context);
    void recoverTaskByOwnerId(KxWebViewJSContext& context);
    void resumeTaskByOwnerId(KxWebViewJSContext& context);
    void pauseTaskByOwnerId(KxWebViewJSContext& context);
    void cancelTaskByOwnerId(KxWebViewJSContext& context);
    void discoverServiceSearch(KxWebViewJSContext& context);
    void listenDiscoverServiceSearch(KxWebViewJSContext& context);
    void send(KxWebViewJSContext& context);
    void listenMessage(KxWebViewJSContext& context);
};

} // namespace SoftBus::Business::JsApiHander
