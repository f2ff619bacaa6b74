/*
 * Fans the notices of one soft-bus transport out to many listeners. A listen method wraps the
 * caller's callback in decoding or filtering where needed, stores it in a table of the shared
 * registry, and registers with the transport only when the table's add returns true. A notice then
 * runs from the transport through a dispatcher into the table and on to the listeners. As the
 * registry keeps the keys and the announced abilities, reRegisterListen can repeat the
 * registrations without the callers' help. Plain requests bypass the registry.
 */
#include "softbus/communicator_proxy.h"

#include "sdk/app/logger.h"
#include "softbus/core_communicator.h"
#include "softbus/file_task_notify.h"
#include "softbus/ipc_communicator.h"

#include <atomic>

namespace SoftBus::Business {

using namespace Protocol;

// Callbacks handed to the transport hold this by shared pointer, so a notice that comes after the
// proxy is gone still finds its tables.
struct KCommunicatorProxy::Registry
{
    /// As last heard, which is where a new watcher starts. Shared with the queries in flight.
    const std::shared_ptr<std::atomic<bool>> online = std::make_shared<std::atomic<bool>>(false);
    ListenerTable<std::string, UnreadNumItem> offlineNotices;
    ListenerTable<std::string, DiscoverServiceInfoResult> discoveries;
    ListenerTable<Operation, CommunicationContent> listeners;
    FileTaskNotify fileTasks;

    // Guards the list of abilities alone; the tables are used without it.
    std::mutex abilitiesMutex;
    QList<AbilityInfo> abilities;
};

KCommunicatorProxy::KCommunicatorProxy()
    : m_transport(createCommunicator())
    , m_registry(std::make_shared<Registry>())
{
}

KCommunicatorProxy::~KCommunicatorProxy() = default;

KCommunicatorProxy& KCommunicatorProxy::instance()
{
    // Built on first use, while other threads that arrive meanwhile wait for it.
    static KCommunicatorProxy proxy;
    return proxy;
}

// Runs once, from the constructor, so a core that is loaded later does not change the kind of
// transport.
std::unique_ptr<IKCommunicator> KCommunicatorProxy::createCommunicator()
{
    constexpr wchar_t logModule[] = L"zvosoftbusbusiness";
    if (isSoftBusCoreLoaded()) {
        KxLoggerLite::writeInfo(logModule, L"create Business::KCommunicator");
        return std::make_unique<KCommunicator>();
    }
    KxLoggerLite::writeInfo(logModule, L"create Business::KCommunicatorIpc");
    return std::make_unique<KCommunicatorIpc>();
}

int KCommunicatorProxy::send(const CommunicationContent& request, ContentCallback callback)
{
    return m_transport->send(request, std::move(callback));
}

int KCommunicatorProxy::listenMessage(const Operation& operation, ContentCallback callback)
{
    if (m_registry->listeners.add(operation, std::move(callback)))
        registerDispatcher(operation);
    return Error::Success;
}

void KCommunicatorProxy::registerDispatcher(const Operation& operation)
{
    m_transport->listenMessage(operation, [registry = m_registry, operation](
                                              int code, const CommunicationContent& content) {
        registry->listeners.notify(operation, code, content);
        // Alive whatever the listeners answered: this registration serves the whole operation, and
        // one listener that is done must not end it for the rest.
        return CobLifeState::Alive;
    });
}

// Every action shares the one MsgNotice operation, so each listener gets the whole notice and
// picks out its own messages. With messages for "a", "b" and "a", a listener for "a" is called
// twice; if it answers Dead to the first, the third is not delivered.
int KCommunicatorProxy::listenMsg(const std::string& action, Listener<KMsg> callback)
{
    const auto filter = [action = QString::fromStdString(action), callback = std::move(callback)](
                            int code, const CommunicationContent& content) {
        MsgNotice notice;
        notice.loadQString(content.body);
        for (KMsg& msg : notice.msgs) {
            // Set before the callback, as the channel is known from the content around the notice.
            msg.channel_source = content.channelType;
            if (msg.body.action == action && callback(code, msg) == CobLifeState::Dead)
                return CobLifeState::Dead;
        }
        return CobLifeState::Alive;
    };
    return listenMessage(Operations::MsgNotice, filter);
}

int KCommunicatorProxy::listenOfflineMsgNotice(const std::string& action,
                                               Listener<UnreadNumItem> callback)
{
    // Each registration hands every notice to all of the action's listeners.
    if (m_registry->offlineNotices.add(action, std::move(callback)))
        return registerOfflineMsgNotice(action);
    return Error::Success;
}

int KCommunicatorProxy::registerOfflineMsgNotice(const std::string& action)
{
    const auto notify = [registry = m_registry, action](int code, const UnreadNumItem& item) {
        registry->offlineNotices.notify(action, code, item);
        return CobLifeState::Alive;
    };
    return send({.operation = Operations::RegisterOfflineMsgNotice,
                 .body = ActionRequest{.action = action}.toQString()},
                [notify](int code, const CommunicationContent& content) {
                    // A body that does not decode still reaches the listeners, as
                    // Error::Undecodable with a default item.
                    return deliverDecoded<UnreadNumItem>(notify, code, content);
                });
}

int KCommunicatorProxy::listenFileTaskInfo(const std::string& action,
                                           Listener<KFileTaskInfo> callback)
{
    if (m_registry->fileTasks.listeners.add(action, std::move(callback)))
        return registerFileTaskListen(action);
    return Error::Success;
}

int KCommunicatorProxy::registerFileTaskListen(const std::string& action)
{
    return send({.operation = Operations::RegisterFileTaskNotice,
                 .body = ActionRequest{.action = action}.toQString()},
                [registry = m_registry, action](int code, const CommunicationContent& content) {
                    registry->fileTasks.notify(code, content, action);
                    return CobLifeState::Alive;
                });
}

int KCommunicatorProxy::listenDeviceInfoChange(Listener<NoticeStatus> callback)
{
    const auto decode = [callback = std::move(callback)](int code,
                                                         const CommunicationContent& content) {
        NoticeStatus status;
        // A notice that does not decode is skipped and the listener stays registered.
        return status.loadQString(content.body) ? callback(code, status) : CobLifeState::Alive;
    };
    return listenMessage(Operations::DeviceChangeNotice, decode);
}

// The device change notice serves only as a trigger: watch asks for the online state anew, and
// report passes the answer on if it differs from the last one this watcher had. Starting from
// false, the answers true, true, false lead to two calls, with true and then false.
int KCommunicatorProxy::listenCurrentDeviceOnlineChange(Listener<bool> callback)
{
    // The watcher's answer comes with a query's reply, after watch has returned. It is kept here,
    // and watch ends the listening at the next notice.
    const auto life = std::make_shared<std::atomic<CobLifeState>>(CobLifeState::Alive);
    // Each watcher has its own, or the first to hear of a change would hide it from the others.
    const auto reported = std::make_shared<std::atomic<bool>>(m_registry->online->load());
    const auto report = [latest = m_registry->online, reported, life,
                         callback = std::move(callback)](int code, bool online) {
        *latest = online;
        // Exchanging in one step keeps two replies on different threads from both reporting the
        // same change.
        if (reported->exchange(online) != online)
            *life = callback(code, online);
    };
    // The transport is held weakly, so that a stored listener does not keep it alive.
    const auto watch = [weakTransport = std::weak_ptr(m_transport), life,
                        report](int, const CommunicationContent&) {
        const auto transport = weakTransport.lock();
        if (!transport || *life == CobLifeState::Dead)
            return CobLifeState::Dead;
        queryOnline(*transport, report);
        return CobLifeState::Alive;
    };
    return listenMessage(Operations::DeviceChangeNotice, watch);
}

int KCommunicatorProxy::listenDiscoverServiceSearch(const std::string& serviceName,
                                                    Listener<DiscoverServiceInfoResult> callback)
{
    // One dispatcher for each name hands its results to all of the name's listeners.
    if (!m_registry->discoveries.add(serviceName, std::move(callback)))
        return Error::Success;
    // The registry holds this dispatcher, and so is there whenever it runs.
    const auto dispatch = [&discoveries = m_registry->discoveries,
                           serviceName](int code, const CommunicationContent& content) {
        // Each name's dispatcher sees the results of all searches, so a result named "b" must be
        // dropped by the dispatcher for "a".
        if (DiscoverServiceInfoResult result;
            result.loadQString(content.body) && result.name.toStdString() == serviceName)
            discoveries.notify(serviceName, code, result);
        return CobLifeState::Alive;
    };
    return listenMessage(Operations::DiscoveryNotice, dispatch);
}

int KCommunicatorProxy::appendDeviceAbility(const AbilityInfo& ability, DeviceChangeReply callback)
{
    {
        // The lock ends before the request goes out, so a reply that leads back here on the same
        // thread cannot block on it.
        const std::lock_guard lock(m_registry->abilitiesMutex);
        m_registry->abilities.append(ability);
    }
    return registerDeviceAbility(ability, std::move(callback));
}

// Repeats the requests and leaves the stored listeners as they are, so no caller has to listen
// again.
void KCommunicatorProxy::reRegisterListen()
{
    KxLoggerLite::writeInfo(L"KCommunicatorProxy::reRegisterListen", L"re-register listen");
    for (const std::string& action : m_registry->offlineNotices.keys())
        registerOfflineMsgNotice(action);
    for (const std::string& action : m_registry->fileTasks.listeners.keys())
        registerFileTaskListen(action);

    std::unique_lock lock(m_registry->abilitiesMutex);
    // Copied so that nothing is sent under the lock.
    const QList<AbilityInfo> abilities = m_registry->abilities;
    lock.unlock();
    for (const AbilityInfo& ability : abilities)
        registerDeviceAbility(ability, [](int, const auto&) {});

    // Covers messages, device changes and discovery as well, since these all listen through
    // listenMessage.
    for (const Operation& operation : m_registry->listeners.keys())
        registerDispatcher(operation);
}

} // namespace SoftBus::Business
