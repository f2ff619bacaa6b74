/*
 * Carries texts from clients to services and notices back to listeners. A request's text is
 * decoded and matched to a route, then handle is posted to the service's thread; what cannot be
 * posted is refused from the thread pool. Notices run on the caller's thread, over a copy of the
 * listener list. The host's own ask and watch take the same path through send and listen. One
 * mutex guards routes and listeners, while the gate shared with the receivers shuts them all off
 * at once.
 */
#include "host/bus/dispatcher.h"

#include "host/bus/log.h"
#include "host/bus/nats/handles.h"
#include "host/bus/receiver.h"

#include <QDateTime>
#include <QThreadPool>

#include <vector>

namespace Bus {

namespace {

/// Clients store task ids, so each run begins above whatever the one before it can have reached.
qint64 firstTaskId()
{
    // A start at 5,000 ms begins at id 5,000,000. A run would have to use over 1,000 ids per
    // millisecond on average to reach the next run's first id, provided the clock does not go
    // back.
    constexpr qint64 idsPerMillisecond = 1000;
    return QDateTime::currentMSecsSinceEpoch() * idsPerMillisecond;
}

void handle(const Dispatcher::Handler& handler, const Request& request)
{
    try {
        handler(request);
    } catch (const Nats::Error& error) {
        const Operation operation = request.content().operation;
        logWarning(QString("request (%1, %2) failed while %3")
                       .arg(QString::number(operation.type), QString::number(operation.ability),
                            error.what()));
        request.fail(failureOf(error));
    }
}

/// A client may hold a lock while it sends, so even a refusal comes from another thread.
void refuse(const Request& request, Failure failure)
{
    // Captured by value, because the caller may have returned before the pool runs this.
    QThreadPool::globalInstance()->start([request, failure] { request.fail(failure); });
}

RawReplyCallback decoding(Dispatcher::BodyCallback callback)
{
    return std::bind_front(
        makeContentReplyAdapter,
        [callback = std::move(callback)](int code, const CommunicationContent& content) {
            callback(code, content.body);
            return CobLifeState::Alive;
        });
}

} // namespace

Dispatcher::Dispatcher()
    : m_gate(std::make_shared<Gate>())
    , m_nextTaskId(firstTaskId())
{
}

Dispatcher::~Dispatcher()
{
    dropClients();
}

void Dispatcher::route(Operation operation, QObject* service, Handler handler, TaskId taskId)
{
    const std::lock_guard lock(m_mutex);
    // Claiming an operation again replaces its earlier route.
    m_routes[operation] = {zvort::Poster(service), std::move(handler), taskId};
}

void Dispatcher::notify(Operation operation, const QString& body, qint64 taskId, int channelType)
{
    // Receivers are collected under the lock but called after it is released: a callback that
    // calls send or listen takes the same non-recursive mutex and would deadlock otherwise.
    std::vector<std::shared_ptr<Receiver>> listeners;
    {
        const std::lock_guard lock(m_mutex);
        // Closed listeners of every operation are swept out here, on the next notice of any kind.
        std::erase_if(m_listeners, [](const auto& entry) { return !entry.second->isOpen(); });
        for (auto [it, end] = m_listeners.equal_range(operation); it != end; ++it)
            listeners.push_back(it->second);
    }
    const CommunicationContent notice{
        .taskId = taskId, .operation = operation, .body = body, .channelType = channelType};
    for (const auto& listener : listeners)
        listener->deliver(SoftBus::Error::Success, notice);
}

qint64 Dispatcher::newTaskId()
{
    return m_nextTaskId++;
}

void Dispatcher::send(const std::string& text, RawReplyCallback callback)
{
    send(text, std::move(callback), [](qint64) {});
}

void Dispatcher::send(const std::string& text, RawReplyCallback callback,
                      const std::function<void(qint64)>& onAccepted)
{
    CommunicationContent content;
    const bool readable = communicationContentFromJson(content, text);
    const std::optional<Route> route = readable ? findRoute(content.operation) : std::nullopt;
    // On a Continued route a request naming task 42 keeps 42; with 0, or on a Fresh route, it gets
    // a new id.
    const bool continues = route && route->taskId == TaskId::Continued && content.taskId > 0;
    const Request request(content, continues ? content.taskId : newTaskId(),
                          std::make_shared<Receiver>(std::move(callback), m_gate));
    // Must precede the post, since the service's thread may answer at once.
    onAccepted(request.taskId());

    // A service that no longer takes posts is answered like a missing route, with Unsupported;
    // BadRequest is kept for text that could not be read.
    if (!route || !route->service.post(std::bind_front(handle, route->handler, request)))
        refuse(request, readable ? Failure::Unsupported : Failure::BadRequest);
}

bool Dispatcher::listen(const std::string& text, RawReplyCallback callback)
{
    Operation operation;
    if (!operationFromJson(operation, text))
        return false;
    const std::lock_guard lock(m_mutex);
    // A multimap, so a client that listens twice is told twice.
    m_listeners.emplace(operation, std::make_shared<Receiver>(std::move(callback), m_gate));
    return true;
}

void Dispatcher::ask(Operation operation, const QString& body, BodyCallback callback)
{
    send(communicationContentToJson(CommunicationContent{.operation = operation, .body = body}),
         decoding(std::move(callback)));
}

void Dispatcher::watch(Operation operation, std::function<void(const QString&)> callback)
{
    listen(operationToJson(operation), decoding([callback = std::move(callback)](
                                                    int, const QString& body) { callback(body); }));
}

void Dispatcher::dropClients()
{
    // Receivers share ownership of the gate, so those that outlive the dispatcher still find it
    // closed.
    const std::lock_guard lock(m_gate->mutex);
    m_gate->closed = true;
}

std::optional<Dispatcher::Route> Dispatcher::findRoute(Operation operation)
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_routes.find(operation);
    // Returns a copy, which stays valid after the lock is released even if the route is replaced.
    return found == m_routes.end() ? std::nullopt : std::optional(found->second);
}

} // namespace Bus
