#include "softbus/page/device_center_js_handler.h"

#include "sdk/webview/js_object.h"
#include "softbus/page/js_reply.h"
#include "utils/cloud_ipc.h"

namespace KDeviceCenter::External {

using SoftBus::Business::JsApiHander::setJsReplyNoCode;

void KDeviceCenterJSHandler::support(KxWebViewJSContext& context)
{
    request(context, "support");
}

void KDeviceCenterJSHandler::show(KxWebViewJSContext& context)
{
    request(context, "show", {{"source", parseContextArgs(context).value("source").toString()}});
}

void KDeviceCenterJSHandler::hide(KxWebViewJSContext& context)
{
    request(context, "hide");
}

void KDeviceCenterJSHandler::close(KxWebViewJSContext& context)
{
    request(context, "close");
}

void KDeviceCenterJSHandler::request(KxWebViewJSContext& context, const QString& operate,
                                     QMap<QString, QString> args)
{
    args.insert("operate", operate);
    const QString requestId =
        KUtils::callCloudIpc("requestDeviceCenter", args, this, "onRequestResult");
    if (requestId.isEmpty())
        setJsReplyNoCode(context.reply(), false, false);
    else
        m_pendingCalls.insert_or_assign(requestId, context);
}

void KDeviceCenterJSHandler::onRequestResult(bool success, const QString& requestId,
                                             const DrelIpcResult& result)
{
    const auto call = m_pendingCalls.extract(requestId);
    if (!call || !jsObject())
        return;
    setJsReplyNoCode(call.mapped().reply(), result.state == 0, success);
    jsObject()->publishResult(call.mapped());
}

} // namespace KDeviceCenter::External
