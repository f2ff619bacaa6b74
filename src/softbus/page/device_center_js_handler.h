#pragma once

#include "sdk/app/cloud_service.h"
#include "sdk/webview/js_api_handler.h"

#include <map>

namespace KDeviceCenter::External {

/// The page handler "devicecenter.external": passes each call on to the host's device centre, and
/// answers when the host does. GUI thread.
class KDeviceCenterJSHandler : public KxWebViewJSApiHandler
{
    Q_OBJECT

public:
    using KxWebViewJSApiHandler::KxWebViewJSApiHandler;

public slots:
    void support(KxWebViewJSContext& context);
    void show(KxWebViewJSContext& context);
    void hide(KxWebViewJSContext& context);
    void close(KxWebViewJSContext& context);

private slots:
    void onRequestResult(bool success, const QString& requestId, const DrelIpcResult& result);

private:
    void request(KxWebViewJSContext& context, const QString& operate,
                 QMap<QString, QString> args = {});

    std::map<QString, KxWebViewJSContext> m_pendingCalls; ///< By request id.
};

} // namespace KDeviceCenter::External
