/*
 * Lets a web page use the soft bus: each method reads its arguments from the call's context, calls
 * the proxy and arranges the reply. Requests pass answering(), which publishes the result as a
 * late reply to the same call. Most listeners pass raising() instead, which turns notices into
 * page events, while acknowledge() answers the call at once. A record argument that does not read
 * ends the call in recordArg(), which has then already set the reply, so the methods simply
 * return.
 */
#include "softbus/page/communicator_js_handler.h"

#include "sdk/app/logger.h"
#include "sdk/webview/js_object.h"
#include "softbus/communicator_proxy.h"
#include "softbus/page/js_reply.h"
#include "softbus/page/page_json.h"
#include "softbus/reply_to.h"

#include <optional>

namespace SoftBus::Business::JsApiHander {

using namespace Protocol;

namespace {

KCommunicatorProxy& proxy()
{
    return KCommunicatorProxy::instance();
}

// Nothing is checked here. Through the conversions of its callers a missing argument becomes 0,
// false or an empty text, and the page gets no error for it.
QVariant arg(const KxWebViewJSContext& context, const char* key)
{
    return KxWebViewJSApiHandler::parseContextArgs(context).value(key);
}

std::string textArg(const KxWebViewJSContext& context, const char* key)
{
    return arg(context, key).toString().toStdString();
}

/// Answers the call itself when the argument does not read.
template<typename Record>
std::optional<Record> recordArg(KxWebViewJSContext& context, const char* key)
{
    // A missing argument becomes an empty object, and readPageJson() decides whether that will do.
    if (Record record; readPageJson(arg(context, key).toJsonObject(), record))
        return record;
    setJsReply(context.reply(), {}, Error::BadArguments);
    return std::nullopt;
}

// Says that the call was taken, not how the registration or task went; the proxy's return value is
// not part of it.
void acknowledge(KxWebViewJSContext& context)
{
    setJsReply(context.reply(), {}, Error::Success);
}

/// A callback that publishes each of its results as a reply to the call.
auto answering(KxWebViewJSApiHandler* handler, KxWebViewJSContext& context)
{
    // The bridge sends this only if the transport drops the callback, and the context with it.
    setJsReply(context.reply(), {}, Error::NotIssued);

    // The context is captured by value because the result may come after the page's call has
    // returned. The lambda is generic, so it serves bools, ids and records alike.
    return replyTo(handler, [handler, context](int code, const auto& result) {
        // The captured context is const, and each result needs a reply of its own, so a copy is
        // filled in.
        KxWebViewJSContext answer = context;
        setJsReply(answer.reply(), writePageJson(result), code);
        // The page object may be gone by the time the result arrives; the result is then dropped.
        if (KxWebViewAsynJSObject* page = handler->jsObject())
            page->publishResult(answer);
    });
}

/// A callback that raises an event for each of its notices.
auto raising(KxWebViewJSApiHandler* handler, const char* event)
{
    // Only the pointer to the event name is kept, so the name must outlive the listener; the
    // string literals passed below do.
    return replyTo(handler, [handler, event](int code, const auto& notice) {
        handler->sendPageEvent(event, makeJsResultObject(writePageJson(notice), code));
    });
}

} // namespace

void KCommunicatorJSHandler::isDeviceOnline(KxWebViewJSContext& context)
{
    proxy().isDeviceOnline(answering(this, context));
}

void KCommunicatorJSHandler::appendDeviceAbility(KxWebViewJSContext& context)
{
    if (const auto ability = recordArg<AbilityInfo>(context, "ability"))
        proxy().appendDeviceAbility(*ability, answering(this, context));
}

void KCommunicatorJSHandler::getDeviceInfoList(KxWebViewJSContext& context)
{
    // A missing deviceStatus is asked for as 0.
    proxy().getDeviceInfoList(arg(context, "deviceStatus").toInt(), answering(this, context));
}

void KCommunicatorJSHandler::getDeviceInfo(KxWebViewJSContext& context)
{
    if (const auto device = recordArg<DeviceId>(context, "device"))
        proxy().getDeviceInfo(*device, answering(this, context));
}

void KCommunicatorJSHandler::getCurrentDeviceInfo(KxWebViewJSContext& context)
{
    proxy().getCurrentDeviceInfo(answering(this, context));
}

void KCommunicatorJSHandler::renameDevice(KxWebViewJSContext& context)
{
    // Only the device is checked; a missing newName goes to the bus as an empty name.
    if (const auto device = recordArg<DeviceId>(context, "device"))
        proxy().renameDevice(*device, textArg(context, "newName"), answering(this, context));
}

void KCommunicatorJSHandler::deleteDeviceInfo(KxWebViewJSContext& context)
{
    if (const auto device = recordArg<DeviceId>(context, "device"))
        proxy().deleteDeviceInfo(*device, answering(this, context));
}

void KCommunicatorJSHandler::sendMsg(KxWebViewJSContext& context)
{
    const auto request = recordArg<SendMsgRequest>(context, "req");
    if (!request)
        return;
    // What is sent stays out of the log: people send themselves passwords.
    const QString summary = QString("targets:%1 action:%2 contentSize:%3 notifySize:%4 filePath:%5")
                                .arg(QString::number(request->targets.size()), request->body.action,
                                     QString::number(request->body.content.toUtf8().size()),
                                     QString::number(request->sysNotifyInfo.title.size()
                                                     + request->sysNotifyInfo.body.size()),
                                     request->filePath);
    // The summary gives the content's size in UTF-8 bytes, so "né" counts as 3. Its values are
    // filled in by a single arg() call, so a %1 inside an action or path is left as it stands.
    KxLoggerLite::writeInfo(L"KCommunicatorJSHandler::sendMsg", summary.toStdWString());
    // No task id is passed, so the message goes out with the default noTaskId.
    proxy().sendMsg(*request, answering(this, context));
}

void KCommunicatorJSHandler::handleMsg(KxWebViewJSContext& context)
{
    if (const auto request = recordArg<HandleMsgRequest>(context, "req"))
        proxy().handleMsg(*request, answering(this, context));
}

void KCommunicatorJSHandler::listenCurrentDeviceOnlineChange(KxWebViewJSContext& context)
{
    proxy().listenCurrentDeviceOnlineChange(
        raising(this, "event.softbus.currentDeviceOnlineChange"));
    acknowledge(context);
}

void KCommunicatorJSHandler::listenMsg(KxWebViewJSContext& context)
{
    const QString action = arg(context, "action").toString();
    KxLoggerLite::writeInfo(L"KCommunicatorJSHandler::listenMsg", action.toStdWString());
    // The event name is the same for every action, so a page that listens to several must tell
    // them apart by the notice itself.
    proxy().listenMsg(action.toStdString(), raising(this, "event.softbus.msg"));
    acknowledge(context);
}

void KCommunicatorJSHandler::listenOfflineMsgNotice(KxWebViewJSContext& context)
{
    proxy().listenOfflineMsgNotice(textArg(context, "action"),
                                   raising(this, "event.softbus.offlineMsgNotice"));
    acknowledge(context);
}

void KCommunicatorJSHandler::listenDeviceInfoChange(KxWebViewJSContext& context)
{
    proxy().listenDeviceInfoChange(raising(this, "event.softbus.deviceInfoChange"));
    acknowledge(context);
}

void KCommunicatorJSHandler::queryOfflineMsg(KxWebViewJSContext& context)
{
    if (const auto request = recordArg<QueryOfflineMsgRequest>(context, "req"))
        proxy().queryOfflineMsg(*request, answering(this, context));
}

void KCommunicatorJSHandler::pingNearFieldDevice(KxWebViewJSContext& context)
{
    // The argument must be an object that holds the list; a bare array would turn into an empty
    // object.
    if (const auto list = recordArg<DeviceInfoList>(context, "devices")) {
        proxy().pingNearFieldDevice(list->devices, arg(context, "timeout").toInt(),
                                    answering(this, context));
    }
}

void KCommunicatorJSHandler::listenFileTaskInfo(KxWebViewJSContext& context)
{
    proxy().listenFileTaskInfo(textArg(context, "action"),
                               raising(this, "event.softbus.fileTaskInfo"));
    acknowledge(context);
}

void KCommunicatorJSHandler::recoverTaskByOwnerId(KxWebViewJSContext& context)
{
    if (const auto device = recordArg<DeviceInfo>(context, "deviceInfo")) {
        proxy().recoverTaskByOwnerId(textArg(context, "ownerId"), arg(context, "isSender").toBool(),
                                     *device, answering(this, context));
    }
}

void KCommunicatorJSHandler::resumeTaskByOwnerId(KxWebViewJSContext& context)
{
    // The proxy ignores the bus's reply to resume, pause and cancel, so there is no result to
    // publish later and the page hears only that the call was taken.
    proxy().resumeTaskByOwnerId(textArg(context, "ownerId"));
    acknowledge(context);
}

void KCommunicatorJSHandler::pauseTaskByOwnerId(KxWebViewJSContext& context)
{
    proxy().pauseTaskByOwnerId(textArg(context, "ownerId"));
    acknowledge(context);
}

void KCommunicatorJSHandler::cancelTaskByOwnerId(KxWebViewJSContext& context)
{
    proxy().cancelTaskByOwnerId(textArg(context, "ownerId"));
    acknowledge(context);
}

void KCommunicatorJSHandler::discoverServiceSearch(KxWebViewJSContext& context)
{
    // The reply carries only the discovery's id; the results come as events to a page that has
    // called listenDiscoverServiceSearch(). An unknown operation name passes recordArg() and
    // returns through the callback as BadArguments.
    if (const auto info = recordArg<DiscoverServiceInfo>(context, "info"))
        proxy().discoverServiceSearch(*info, answering(this, context));
}

void KCommunicatorJSHandler::listenDiscoverServiceSearch(KxWebViewJSContext& context)
{
    proxy().listenDiscoverServiceSearch(textArg(context, "serviceName"),
                                        raising(this, "event.softbus.discoverService"));
    acknowledge(context);
}

void KCommunicatorJSHandler::send(KxWebViewJSContext& context)
{
    // The page's own form of the content is read first, then converted to what the transport
    // sends. Each reply that the callback hears is published to this call.
    if (const auto content = recordArg<PageCommunicationContent>(context, "content"))
        proxy().send(content->toContent(), answering(this, context));
}

void KCommunicatorJSHandler::listenMessage(KxWebViewJSContext& context)
{
    // Unlike the other listeners, this one raises no event and is not acknowledged: its notices
    // are published as replies to this very call, so the context stays in use as long as the
    // listener does.
    if (const auto operation = recordArg<Operation>(context, "operation"))
        proxy().listenMessage(*operation, answering(this, context));
}

} // namespace SoftBus::Business::JsApiHander
