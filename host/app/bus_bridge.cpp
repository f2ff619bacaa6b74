/*
 * Translates between the string arguments of cloud calls and the JSON records of the soft bus. A
 * served call becomes a request on the bus, and its reply goes back through the call, as a
 * broadcast, or both. Notices that the bus sends unasked are watched and become broadcasts. The
 * callbacks carry copies of the call where the reply comes later, but hold the dispatcher and the
 * cloud service by reference.
 */
#include "host/app/bus_bridge.h"

#include "host/app/cloud_service.h"
#include "host/bus/dispatcher.h"
#include "host/bus/settings.h"
#include "records/bus_ipc.h"
#include "records/device_operations.h"
#include "records/message_replies.h"
#include "records/message_requests.h"
#include "records/operations.h"
#include "records/transfer_data.h"

namespace Host {

using namespace SoftBus;
using namespace SoftBus::Protocol;
using namespace KSoftBussRelvane::Protocol;

namespace {

/// Broadcast items are split at "&", which JSON can spell in another way.
QString asItem(QString json)
{
    return json.replace('&', "\\u0026");
}

RawReplyCallback broadcastAs(const CloudService& cloud, const Ipc::Event& form)
{
    // The form is copied into the callback and again for each run, so the code and content of one
    // reply do not stay for the next. The cloud service is only referred to and must outlive the
    // callback.
    return [&cloud, form](int code, const std::string& content) {
        Ipc::Event event = form;
        event.code = code;
        event.content = content;
        emit cloud.drelEventObject()->signal_broadcast(event.toBroadcast());
        return CobLifeState::Alive;
    };
}

/// The call is answered before anything is broadcast for it, or the client would not know the
/// broadcast for its own.
void relay(Bus::Dispatcher& bus, const CloudService& cloud, const IpcCall& call)
{
    const QString method = call.argument(Ipc::methodKey);
    const std::string listened = call.argument(Ipc::operationKey).toStdString();
    if (method == Ipc::sendMethod) {
        bus.send(call.argument(Ipc::contentKey).toStdString(),
                 broadcastAs(cloud, {.method = method}), [&call](qint64 taskId) {
                     call.answer(Error::Success, {{Ipc::returnKey, QString::number(taskId)}});
                 });
    } else if (Operation operation;
               method == Ipc::listenMethod && operationFromJson(operation, listened)) {
        // The text has been parsed only to check that it names an operation. The text itself, not
        // the parsed value, is what the bus listens for and what the broadcasts carry.
        call.answer(Error::Success);
        bus.listen(listened, broadcastAs(cloud, {.method = method, .operation = listened}));
    } else {
        // Reached for an unknown method, and also for a listen call whose operation could not be
        // parsed.
        call.answer(static_cast<int>(Bus::Failure::BadRequest));
    }
}

void serveDevices(Bus::Dispatcher& bus, CloudService& cloud)
{
    const auto respondTo = [](const IpcCall& call) {
        // Copies the call into the callback, because the handler has returned by the time a later
        // reply arrives. The body is passed on unparsed under "response", whatever the code is.
        return [call](int code, const QString& body) { call.answer(code, {{"response", body}}); };
    };
    cloud.serve("getSoftBussDeviceInfo", [&bus, respondTo](const IpcCall& call) {
        const DeviceId id{call.argument("app_id"), call.argument("user_id"),
                          call.argument("device_id")};
        bus.ask(Operations::GetDevice, JsonBinding::toQString(id), respondTo(call));
    });
    cloud.serve("getSoftBussDeviceList", [&bus, respondTo](const IpcCall& call) {
        // A missing or non-numeric argument reads as 0 here, and is sent to the bus like any other
        // value.
        const DeviceListRequest query{.status = call.argument("status").toInt(),
                                      .ability = call.argument("ability").toInt(),
                                      .appId = call.argument("app_id")};
        bus.ask(Operations::GetDeviceList, query.toQString(), respondTo(call));
    });
    bus.watch(Operations::DeviceChangeNotice, [&cloud](const QString& body) {
        cloud.broadcast("relvaneDeviceInfoChange", asItem(body));
    });
}

void queryOfflineMessages(Bus::Dispatcher& bus, const CloudService& cloud, const IpcCall& call)
{
    // The cursors are unsigned 64-bit numbers that arrive as text; one that is missing reads as 0.
    const QueryOfflineMsgRequest query{.lastCur = call.argument("lastCur").toULongLong(),
                                       .lastMaxCur = call.argument("lastMaxCur").toULongLong(),
                                       .count = call.argument("count").toULongLong(),
                                       .action = Bus::queueName};
    const auto onReply = [&cloud, call](int code, const QString& body) {
        // The answer carries only the code. The page itself follows in the broadcast, after the
        // answer.
        call.answer(code);
        // A page of history waits for the broadcast, so there is one even without a server.
        const QString reply = code == Error::Success ? body : RecvUnread().toQString();
        // Base64 has no "&" in its alphabet, so this value needs no asItem.
        cloud.broadcast("relvaneOfflineMsgReply", reply.toUtf8().toBase64());
    };
    bus.ask(Operations::QueryOfflineMsg, query.toQString(), onReply);
}

void reportHandled(Bus::Dispatcher& bus, const IpcCall& call)
{
    const HandleMsgRequest report{.cur = call.argument("cursor").toULongLong(),
                                  .lastCur = call.argument("lastCursor").toULongLong(),
                                  .handleStatus = handledStatus,
                                  .queue = Bus::queueName};
    // The client learns only whether the report was accepted; the body of the reply is dropped.
    bus.ask(Operations::HandleMsg, report.toQString(),
            [call](int code, const QString&) { call.answer(code); });
}

void broadcastMessages(const CloudService& cloud, const QString& body)
{
    MsgNotice notice;
    notice.loadQString(body);
    for (const KMsg& message : std::as_const(notice.msgs)) {
        TransferData data;
        // One notice can hold messages for several queues. Those for another queue, or with
        // content that is no transfer record, are passed over without stopping the rest.
        if (message.body.action != Bus::queueName || !data.loadQString(message.body.content))
            continue;
        // The content is parsed for its cmd, yet goes out whole in base64, so the client receives
        // the sender's exact text. The other fields come from the message around it.
        const TransferMsgNotice item{.appId = message.from.appId,
                                     .userId = message.from.userId,
                                     .deviceId = message.from.deviceId,
                                     .cmd = data.cmd,
                                     .data = message.body.content.toUtf8().toBase64(),
                                     .time = message.milli_rec_time,
                                     .serverMsgId = message.msg_id,
                                     .fromDeviceName = message.from.deviceName,
                                     .clientId = message.client_id,
                                     .seqId = message.seq_id};
        // Each message is a broadcast of its own. Device names and ids may hold "&", hence the
        // escape.
        cloud.broadcast("relvaneMessageNotice", asItem(item.toQString()));
    }
}

void serveMessages(Bus::Dispatcher& bus, CloudService& cloud)
{
    // The wrappers make bind_front keep references; without them it would try to store copies of
    // the dispatcher and the service.
    cloud.serve("queryRelvaneOfflineMsg",
                std::bind_front(queryOfflineMessages, std::ref(bus), std::cref(cloud)));
    cloud.serve("sendRelvaneHandleMsg", std::bind_front(reportHandled, std::ref(bus)));
    bus.watch(Operations::MsgNotice, std::bind_front(broadcastMessages, std::cref(cloud)));

    // The code is not looked at: a body that does not load as a count gives no broadcast.
    const auto onUnhandled = [&cloud](int, const QString& body) {
        if (UnreadNumItem unhandled; unhandled.loadQString(body))
            cloud.broadcast("relvaneOfflineMsgNotice",
                            OfflineCount{.count = unhandled.count}.toQString());
    };
    bus.ask(Operations::RegisterOfflineMsgNotice,
            ActionRequest{.action = Bus::queueName}.toQString(), onUnhandled);
}

} // namespace

void bridgeBus(Bus::Dispatcher& bus, CloudService& cloud)
{
    // The handlers added here keep references to both objects, so both must live for as long as
    // calls or notices can arrive.
    cloud.serve(Ipc::cloudMethod, std::bind_front(relay, std::ref(bus), std::cref(cloud)));
    serveDevices(bus, cloud);
    serveMessages(bus, cloud);
}

} // namespace Host
