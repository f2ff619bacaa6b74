/*
 * Turns typed calls into an operation with a JSON body, sent together with a callback that decodes
 * the reply before it calls the caller's own. contentOf() builds the request, and decodeOnce()
 * wraps the callback so that it answers Dead after one reply and the transport lets go of it. The
 * return value tells only whether the request went out; the outcome comes through the callback,
 * which may run on a thread of the transport. The calls that build their callback by hand, such as
 * discoverServiceSearch(), keep to the same single reply.
 */
#include "softbus/communicator_proxy.h"

#include "softbus/communicator.h"

#include <optional>

namespace SoftBus::Business {

using namespace Protocol;

namespace {

CommunicationContent contentOf(const Operation& operation, const auto& body)
{
    return {.operation = operation, .body = JsonBinding::toQString(body)};
}

template<typename Record>
ContentCallback decodeOnce(Reply<Record> callback)
{
    // The lambda owns the caller's callback, since the reply may come long after the call that
    // made the request has returned.
    return [callback = std::move(callback)](int code, const CommunicationContent& content) {
        deliverDecoded<Record>(callback, code, content);
        return CobLifeState::Dead;
    };
}

// For requests whose reply no caller asks for; Dead still matters, as it lets the transport drop
// the callback after the first reply.
CobLifeState ignoreReply(int, const CommunicationContent&)
{
    return CobLifeState::Dead;
}

// The type is fixed to that of StartDiscovery and only the name comes from the caller, so an
// operation of another type cannot be sent from here. A start carries the whole record, a stop
// only its discoverId, and the two controls no body. Any other name gives nullopt, which
// discoverServiceSearch() reports as BadArguments.
std::optional<CommunicationContent> discoveryRequest(const DiscoverServiceInfo& info)
{
    const Operation operation{Operations::StartDiscovery.type, info.operation};
    if (operation == Operations::StartDiscovery)
        return contentOf(operation, info);
    if (operation == Operations::StopDiscovery)
        return contentOf(operation, DiscoverId{.discoverId = info.discoverId});
    if (operation == Operations::DiscoveryControlA || operation == Operations::DiscoveryControlB)
        return CommunicationContent{.operation = operation};
    return std::nullopt;
}

} // namespace

// Needs a transport but no proxy object, so it can also be asked where only the transport exists.
// The callback wants a bare bool, so the lambda takes it out of the decoded OnlineReply.
int KCommunicatorProxy::queryOnline(IKCommunicator& transport, Reply<bool> callback)
{
    const auto unwrap = [callback = std::move(callback)](int code, const OnlineReply& reply) {
        callback(code, reply.online);
    };
    return transport.send({.operation = Operations::QueryOnline}, decodeOnce<OnlineReply>(unwrap));
}

int KCommunicatorProxy::isDeviceOnline(Reply<bool> callback)
{
    return queryOnline(*m_transport, std::move(callback));
}

int KCommunicatorProxy::getDeviceInfoList(int deviceStatus, DeviceListReply callback)
{
    return send(contentOf(Operations::GetDeviceList, DeviceListRequest{.status = deviceStatus}),
                decodeOnce(std::move(callback)));
}

int KCommunicatorProxy::getDeviceInfo(const DeviceId& device, DeviceReply callback)
{
    return send(contentOf(Operations::GetDevice, device), decodeOnce(std::move(callback)));
}

int KCommunicatorProxy::getCurrentDeviceInfo(DeviceReply callback)
{
    return send({.operation = Operations::GetCurrentDevice}, decodeOnce(std::move(callback)));
}

int KCommunicatorProxy::deleteDeviceInfo(const DeviceId& device, DeviceChangeReply callback)
{
    return send(contentOf(Operations::DeleteDevice, device), decodeOnce(std::move(callback)));
}

int KCommunicatorProxy::renameDevice(const DeviceId& device, const std::string& newName,
                                     DeviceChangeReply callback)
{
    const RenameDeviceRequest request{.device = device, .name = newName};
    return send(contentOf(Operations::RenameDevice, request), decodeOnce(std::move(callback)));
}

// Does no more than send; keeping the ability for a later registration is left to the caller.
int KCommunicatorProxy::registerDeviceAbility(const AbilityInfo& ability,
                                              DeviceChangeReply callback)
{
    return send(contentOf(Operations::AddDeviceAbility, ability), decodeOnce(std::move(callback)));
}

int KCommunicatorProxy::sendMsg(const SendMsgRequest& request, Reply<AckMsg> callback,
                                qint64 taskId)
{
    CommunicationContent content = contentOf(Operations::SendMsg, request);
    // The id travels beside the body, not in its JSON, so it is set after contentOf() has built
    // the content.
    content.taskId = taskId;
    return send(content, decodeOnce(std::move(callback)));
}

int KCommunicatorProxy::handleMsg(const HandleMsgRequest& request, Reply<AckProcess> callback)
{
    return send(contentOf(Operations::HandleMsg, request), decodeOnce(std::move(callback)));
}

int KCommunicatorProxy::queryOfflineMsg(const QueryOfflineMsgRequest& request,
                                        Reply<RecvUnread> callback)
{
    return send(contentOf(Operations::QueryOfflineMsg, request), decodeOnce(std::move(callback)));
}

int KCommunicatorProxy::pingNearFieldDevice(const QList<DeviceInfo>& devices, int timeout,
                                            Reply<PingNearFieldResult> callback)
{
    const PingNearFieldRequest request{.devices = devices, .timeout = timeout};
    return send(contentOf(Operations::PingNearField, request), decodeOnce(std::move(callback)));
}

int KCommunicatorProxy::recoverTaskByOwnerId(const std::string& ownerId, bool isSender,
                                             const DeviceInfo& device, Reply<bool> callback)
{
    const RecoverTaskRequest request{.ownerId = ownerId,
                                     .isSender = isSender,
                                     .deviceId = device.identifyInfo.deviceId,
                                     .host = device.netInfo.ip,
                                     .ports = device.netInfo.ports};
    const auto decode = [callback = std::move(callback)](int code,
                                                         const CommunicationContent& content) {
        RecoverTaskReply reply;
        // A reply that decodes keeps the transport's code. One that does not gives Undecodable,
        // whatever the code was, and success as the record holds it.
        const bool decoded = reply.loadQString(content.body);
        callback(decoded ? code : Error::Undecodable, reply.success);
        return CobLifeState::Dead;
    };
    return send(contentOf(Operations::RecoverByOwnerId, request), decode);
}

// The return value is all that the caller learns here, as in pause and cancel: whether the request
// went out, not whether the bus did it.
int KCommunicatorProxy::resumeTaskByOwnerId(const std::string& ownerId)
{
    return send(contentOf(Operations::ResumeByOwnerId, OwnerIdRequest{.ownerId = ownerId}),
                ignoreReply);
}

int KCommunicatorProxy::pauseTaskByOwnerId(const std::string& ownerId)
{
    return send(contentOf(Operations::PauseByOwnerId, OwnerIdRequest{.ownerId = ownerId}),
                ignoreReply);
}

int KCommunicatorProxy::cancelTaskByOwnerId(const std::string& ownerId)
{
    return send(contentOf(Operations::CancelByOwnerId, OwnerIdRequest{.ownerId = ownerId}),
                ignoreReply);
}

int KCommunicatorProxy::discoverServiceSearch(const DiscoverServiceInfo& info,
                                              Reply<quint64> callback)
{
    const auto request = discoveryRequest(info);
    // Refused without asking the transport. The callback runs here, on the caller's thread and
    // before the return, so the result is Success: NotIssued would say that it never runs.
    if (!request) {
        callback(Error::BadArguments, 0);
        return Error::Success;
    }
    return send(*request,
                [callback = std::move(callback)](int code, const CommunicationContent& content) {
                    DiscoverId reply;
                    reply.loadQString(content.body);
                    // An id of 0 counts as no answer: with id 7 the code passes through as it
                    // came, with id 0 it becomes Undecodable.
                    callback(reply.discoverId != 0 ? code : Error::Undecodable, reply.discoverId);
                    return CobLifeState::Dead;
                });
}

} // namespace SoftBus::Business
