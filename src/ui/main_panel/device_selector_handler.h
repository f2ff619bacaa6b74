#pragma once

#include "sdk/webview/js_api_handler.h"

/// The main page's handler "relvane.deviceSelector". A child of the page's root object.
class KDeviceSelectorJsHandle : public KxWebViewJSApiHandler
{
    Q_OBJECT

public:
    using KxWebViewJSApiHandler::KxWebViewJSApiHandler;

public slots:
    void open(KxWebViewJSContext& context);
    void close(KxWebViewJSContext& context);
};
