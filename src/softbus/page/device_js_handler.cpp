#include "softbus/page/device_js_handler.h"

#include "sdk/webview/js_object.h"
#include "softbus/communicator_proxy.h"
#include "softbus/page/js_reply.h"
#include "softbus/page/page_json.h"
#include "softbus/reply_to.h"

#include <optional>

namespace SoftBus::Business::Data {

using DeviceIdentify = Protocol::IdentifyInfo;

/// What this handler shows of a device.
struct DeviceInfo : Protocol::DeviceInfo
{
    bool local = false;

    struct Os
    {
        static void describe(auto& fields, auto& self)
        {
            fields.required("type", self.type);
            fields.required("level", self.level);
            fields.required("brand", self.brand);
        }
    };

    static void describe(auto& fields, auto& self)
    {
        fields.required("identify_info", self.identifyInfo);
        fields.required("client_info", self.clientInfo);
        fields.required("os_info", JsonBinding::inForm<Os>(self.osInfo));
        fields.required("net_info", self.netInfo);
        fields.required("status", self.status);
        fields.required("register_time", self.registerTime);
        fields.required("last_modified_time", self.lastModifiedTime);
        fields.required("local", self.local);
    }
};

} // namespace SoftBus::Business::Data

namespace SoftBus::Business::JsApiHander {

using namespace Protocol;

namespace {

KCommunicatorProxy& proxy()
{
    return KCommunicatorProxy::instance();
}

/// These replies carry no code, so "success" has to tell of the cloud's refusal as well.
bool succeeded(int code, const auto& response)
{
    return code == Error::Success && response.code == Error::Success;
}

QVariant pageDevice(const DeviceInfo& device, const DeviceInfo& thisDevice)
{
    const bool local = device.identifyInfo.shortForm() == thisDevice.identifyInfo.shortForm();
    return writePageJson(Data::DeviceInfo{device, local});
}

QVariant noDevice()
{
    return writePageJson(Data::DeviceInfo());
}

/// Answers the call itself when its arguments are no identity.
std::optional<Data::DeviceIdentify> identityArg(KxWebViewJSContext& context)
{
    const QVariantMap args = KxWebViewJSApiHandler::parseContextArgs(context);
    if (Data::DeviceIdentify identity; readPageJson(QJsonObject::fromVariantMap(args), identity))
        return identity;
    setJsReplyNoCode(context.reply(), {}, false);
    return std::nullopt;
}

} // namespace

void KDeviceJSHandler::getDeviceInfoList(KxWebViewJSContext& context)
{
    const auto onList = [this, answer = answering(context)](int code, const auto& list) {
        if (!succeeded(code, list))
            return answer(false, QVariantList());
        proxy().getCurrentDeviceInfo(replyTo(this, [answer, list](int code, const auto& current) {
            if (!succeeded(code, current))
                return answer(false, QVariantList());
            QVariantList devices;
            for (const DeviceInfo& device : list.data.devices)
                devices.append(pageDevice(device, current.data));
            answer(true, devices);
        }));
    };
    constexpr int anyStatus = 0;
    proxy().getDeviceInfoList(anyStatus, replyTo(this, onList));
}

void KDeviceJSHandler::getDeviceInfo(KxWebViewJSContext& context)
{
    if (const auto identity = identityArg(context))
        fetchDevice(identity->shortForm(), answering(context));
}

void KDeviceJSHandler::getCurrentDeviceInfo(KxWebViewJSContext& context)
{
    const auto onReply = [answer = answering(context)](int code, const auto& current) {
        const bool success = succeeded(code, current);
        answer(success, success ? pageDevice(current.data, current.data) : noDevice());
    };
    proxy().getCurrentDeviceInfo(replyTo(this, onReply));
}

void KDeviceJSHandler::renameDevice(KxWebViewJSContext& context)
{
    const auto identity = identityArg(context);
    if (!identity)
        return;
    const auto onReply = [identity, answer = answering(context)](int code, const auto& response) {
        const bool success = succeeded(code, response);
        answer(success, writePageJson(success ? *identity : Data::DeviceIdentify()));
    };
    proxy().renameDevice(identity->shortForm(), identity->deviceName.toStdString(),
                         replyTo(this, onReply));
}

void KDeviceJSHandler::deleteDeviceInfo(KxWebViewJSContext& context)
{
    const auto identity = identityArg(context);
    if (!identity)
        return;
    const auto onReply = [answer = answering(context)](int code, const auto& response) {
        const bool success = succeeded(code, response);
        answer(success, success);
    };
    proxy().deleteDeviceInfo(identity->shortForm(), replyTo(this, onReply));
}

void KDeviceJSHandler::listenCurrentDeviceOnlineChange(KxWebViewJSContext& context)
{
    proxy().listenCurrentDeviceOnlineChange(replyTo(this, [this](int code, bool online) {
        sendPageEvent(
            "event.softbus.currentDeviceOnlineChange",
            makeJsResultObjectNoCode(QVariantMap{{"online", online}}, code == Error::Success));
    }));
    setJsReply(context.reply(), {}, Error::Success);
}

void KDeviceJSHandler::listenDeviceInfoChange(KxWebViewJSContext& context)
{
    const Answer raise = [this](bool success, const QVariant& device) {
        sendPageEvent("event.softbus.deviceInfoChange", makeJsResultObjectNoCode(device, success));
    };
    proxy().listenDeviceInfoChange(replyTo(this, [this, raise](int, const NoticeStatus& notice) {
        for (const NoticeStatusItem& change : notice.devices)
            fetchDevice(change.identifyInfo.shortForm(), raise);
    }));
    setJsReply(context.reply(), {}, Error::Success);
}

KDeviceJSHandler::Answer KDeviceJSHandler::answering(KxWebViewJSContext& context)
{
    // The bridge sends this only if the transport drops the callback, and the context with it.
    setJsReplyNoCode(context.reply(), {}, false);

    return [this, context](bool success, const QVariant& data) mutable {
        setJsReplyNoCode(context.reply(), data, success);
        if (KxWebViewAsynJSObject* page = jsObject())
            page->publishResult(context);
    };
}

void KDeviceJSHandler::fetchDevice(const DeviceId& id, const Answer& answer)
{
    const auto onDevice = [this, answer](int code, const auto& device) {
        if (!succeeded(code, device))
            return answer(false, noDevice());
        proxy().getCurrentDeviceInfo(replyTo(this, [answer, device](int code, const auto& current) {
            const bool success = succeeded(code, current);
            answer(success, success ? pageDevice(device.data, current.data) : noDevice());
        }));
    };
    proxy().getDeviceInfo(id, replyTo(this, onDevice));
}

} // namespace SoftBus::Business::JsApiHander
