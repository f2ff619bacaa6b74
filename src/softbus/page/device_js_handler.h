#pragma once

#include "records/identity.h"
#include "sdk/webview/js_api_handler.h"

#include <functional>

namespace SoftBus::Business::JsApiHander {

/// A page handler for managing the user's devices, which tells the page which of them is this one.
/// Neither panel registers it at present. GUI thread.
class KDeviceJSHandler : public KxWebViewJSApiHandler
{
    Q_OBJECT

public:
    using KxWebViewJSApiHandler::KxWebViewJSApiHandler;

public slots:
    void getDeviceInfoList(KxWebViewJSContext& context);
    void getDeviceInfo(KxWebViewJSContext& context);
    void getCurrentDeviceInfo(KxWebViewJSContext& context);
    void renameDevice(KxWebViewJSContext& context);
    void deleteDeviceInfo(KxWebViewJSContext& context);
    void listenCurrentDeviceOnlineChange(KxWebViewJSContext& context);
    void listenDeviceInfoChange(KxWebViewJSContext& context);

private:
    using Answer = std::function<void(bool success, const QVariant& data)>;

    Answer answering(KxWebViewJSContext& context);
    void fetchDevice(const Protocol::DeviceId& id, const Answer& answer);
};

} // namespace SoftBus::Business::JsApiHander
