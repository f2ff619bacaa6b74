/*
 * Carries requests over the host's cloud IPC in two stages. callIpc() files a request under its
 * request id; once the host accepts it, the answer slot moves it to m_taskCallbacks under a task
 * id, or to m_listeners when it came through listenMessage(). Broadcasts then bring the replies
 * and notices, which are matched by task id or by operation. A new connection empties all three
 * tables, has the proxy register its listeners again and fails the requests left open.
 */
#include "softbus/ipc_communicator.h"

#include "records/bus_ipc.h"
#include "records/operations.h"
#include "sdk/app/logger.h"
#include "softbus/communicator_proxy.h"
#include "utils/cloud_ipc.h"
#include "utils/host.h"

namespace SoftBus::Business {

// Without the host's event object nothing is connected, so neither broadcasts nor reconnections
// reach this object.
KCommunicatorIpc::KCommunicatorIpc()
{
    const KDrelEventObject* events = KUtils::cloudEventObject();
    if (!events)
        return;
    connect(events, &KDrelEventObject::signal_broadcast, this,
            &KCommunicatorIpc::onNotifyBroadcast);
    connect(events, &KDrelEventObject::SocketConnected, this, &KCommunicatorIpc::reRegisterListen);
}

int KCommunicatorIpc::send(const CommunicationContent& request, ContentCallback callback)
{
    const QString text = QString::fromStdString(communicationContentToJson(request));
    // These two registrations travel as ordinary requests. The mark keeps reRegisterListen() from
    // failing them, since the proxy makes them again.
    const bool isRegistration = request.operation == Operations::RegisterOfflineMsgNotice
                                || request.operation == Operations::RegisterFileTaskNotice;
    return callIpc(Ipc::sendMethod, {{Ipc::contentKey, text}},
                   {request.operation, std::move(callback), isRegistration});
}

int KCommunicatorIpc::listenMessage(const Operation& operation, ContentCallback callback)
{
    const QString text = QString::fromStdString(operationToJson(operation));
    return callIpc(
        Ipc::listenMethod, {{Ipc::operationKey, text}},
        {.operation = operation, .callback = std::move(callback), .isRegistration = true});
}

int KCommunicatorIpc::callIpc(const QString& method, QMap<QString, QString> params, Pending pending)
{
    params.insert(Ipc::methodKey, method);
    // Held across the call, or an answer on the object's thread could come before its entry.
    const std::lock_guard lock(m_mutex);
    // The answer slot is named after the method, so a slot and its method's name must change
    // together.
    const QString requestId = KUtils::callCloudIpc(Ipc::cloudMethod, params, this, "ipc_" + method);
    // No id means no call: the callback is dropped unheard, as NotIssued promises.
    if (requestId.isEmpty())
        return Error::NotIssued;
    m_pending[requestId] = std::move(pending);
    return Error::Success;
}

/// Nothing for an unknown request, and nothing for a refused one, whose callback hears of that.
std::optional<KCommunicatorIpc::Pending>
KCommunicatorIpc::takeAccepted(bool success, const QString& requestId, int state)
{
    std::unique_lock lock(m_mutex);
    const auto entry = m_pending.extract(requestId);
    // Released first, since the callback below may run for long or send again, and other threads
    // need the table.
    lock.unlock();

    if (!entry)
        return std::nullopt;
    if (success && state == 0)
        return std::move(entry.mapped());
    // The host's state is kept in the code: a refusal with state 5 gives IpcFailed | 5, while a
    // call that failed gives IpcFailed alone.
    entry.mapped().callback(success ? Error::IpcFailed | state : Error::IpcFailed, {});
    return std::nullopt;
}

void KCommunicatorIpc::ipc_send(bool success, const QString& requestId, const DrelIpcResult& result)
{
    auto request = takeAccepted(success, requestId, result.state);
    if (!request)
        return;
    // The returned number is the task id that later broadcasts name. Without one no reply could be
    // matched, so the request fails now.
    bool isNumber = false;
    const qint64 taskId = result.values.value(Ipc::returnKey).toLongLong(&isNumber);
    if (isNumber)
        m_taskCallbacks[taskId] = std::make_shared<Pending>(std::move(*request));
    else
        request->callback(Error::IpcFailed, {});
}

void KCommunicatorIpc::ipc_listenMessage(bool success, const QString& requestId,
                                         const DrelIpcResult& result)
{
    if (auto registration = takeAccepted(success, requestId, result.state))
        m_listeners.add(registration->operation, std::move(registration->callback));
}

// The order matters. The tables are emptied before the proxy registers again, or the new
// registrations would be lost with the old. The callbacks come last and the loops walk local maps,
// so a callback may send again without disturbing them.
void KCommunicatorIpc::reRegisterListen()
{
    std::unique_lock lock(m_mutex);
    const auto unaccepted = std::exchange(m_pending, {});
    lock.unlock();

    const auto unfinished = std::exchange(m_taskCallbacks, {});
    m_listeners.clear();
    KCommunicatorProxy::instance().reRegisterListen();

    // Their replies went with the old link, and their callers would wait for ever.
    const auto fail = [](const Pending& lost) {
        if (!lost.isRegistration)
            lost.callback(Error::IpcFailed, {});
    };
    for (const auto& [taskId, request] : unfinished)
        fail(*request);
    for (const auto& [requestId, request] : unaccepted)
        fail(request);
}

void KCommunicatorIpc::onNotifyBroadcast(const QString& text)
{
    const auto event = Ipc::Event::fromBroadcast(text);
    if (!event)
        return;
    if (event->method == Ipc::sendMethod) {
        deliverReply(*event);
    } else if (event->method == Ipc::listenMethod) {
        deliverNotice(*event);
    } else {
        KxLoggerLite::writeInfo(L"KCommunicatorIpc::onNotifyBroadcast",
                                L"Unknown SoftBus Listen Result: " + event->method.toStdWString());
    }
}

void KCommunicatorIpc::deliverReply(const Ipc::Event& event)
{
    CommunicationContent reply;
    if (!communicationContentFromJson(reply, event.content))
        reply = {};
    // Replies to tasks that are unknown or already closed end here.
    const auto entry = m_taskCallbacks.find(reply.taskId);
    if (entry == m_taskCallbacks.end())
        return;

    // This copy keeps the request alive while its callback runs, even if the table is cleared
    // meanwhile. A reply marked done closes the task before the call; otherwise the entry stays
    // until the callback answers Dead.
    const std::shared_ptr<Pending> request = entry->second;
    if (reply.done)
        m_taskCallbacks.erase(entry);
    if (makeContentReplyAdapter(request->callback, event.code, event.content) != CobLifeState::Dead)
        return;
    // The table may have changed meanwhile, if the callback turned the event loop.
    const auto current = m_taskCallbacks.find(reply.taskId);
    // The pointers are compared because the same task id may by now belong to a newer request,
    // which must stay.
    if (current != m_taskCallbacks.end() && current->second == request)
        m_taskCallbacks.erase(current);
}

void KCommunicatorIpc::deliverNotice(const Ipc::Event& event)
{
    Operation operation;
    if (!operationFromJson(operation, event.operation))
        return;
    // The table itself removes listeners that answer Dead, so the Alive returned here decides
    // nothing.
    const auto notify = [&](int code, const CommunicationContent& content) {
        m_listeners.notify(operation, code, content);
        return CobLifeState::Alive;
    };
    makeContentReplyAdapter(notify, event.code, event.content);
}

} // namespace SoftBus::Business
