#pragma once

#include "host/bus/endpoint.h"
#include "host/bus/request.h"
#include "sdk/runtime/poster.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>

namespace Bus {

struct Gate;

/// Hands each request to the service that has claimed its operation, and each notice to those who
/// listen for it. Any thread may use it, and none of its calls waits for a service.
class Dispatcher : public Endpoint
{
public:
    using Handler = std::function<void(const Request& request)>;

    /// Which task id the answers to a request carry. Over cloud IPC a client keeps one callback
    /// for each id, so a request that continues a task takes over from the one before it.
    enum class TaskId {
        Fresh,     ///< A new one, which no earlier run of this device has used either.
        Continued, ///< The one that the request names, or a new one when it names none.
    };

    Dispatcher();
    ~Dispatcher() override;

    /// The handler runs on the service's thread. If it throws a Nats::Error, the request fails.
    void route(Operation operation, QObject* service, Handler handler,
               TaskId taskId = TaskId::Fresh);

    template<typename Service>
    void route(Operation operation, Service* service, void (Service::*handler)(const Request&),
               TaskId taskId = TaskId::Fresh)
    {
        route(operation, service, std::bind_front(handler, service), taskId);
    }

    /// Tells everyone who listens for the operation, on the calling thread.
    void notify(Operation operation, const QString& body, qint64 taskId = noTaskId,
                int channelType = 0);

    qint64 newTaskId();

    void send(const std::string& text, RawReplyCallback callback) override;
    bool listen(const std::string& text, RawReplyCallback callback) override;

    /// As above; `onAccepted` learns the task id before any answer is given.
    void send(const std::string& text, RawReplyCallback callback,
              const std::function<void(qint64 taskId)>& onAccepted);

    /// For the host's own requests and listeners, which need no text in between.
    using BodyCallback = std::function<void(int code, const QString& body)>;
    void ask(Operation operation, const QString& body, BodyCallback callback);
    void watch(Operation operation, std::function<void(const QString& body)> callback);

    /// Forgets every client. No callback runs, or is still running, once this returns.
    void dropClients();

private:
    struct Route
    {
        zvort::Poster service;
        Handler handler;
        TaskId taskId = TaskId::Fresh;
    };

    std::optional<Route> findRoute(Operation operation);

    const std::shared_ptr<Gate> m_gate;
    std::atomic<qint64> m_nextTaskId;
    std::mutex m_mutex;
    std::map<Operation, Route> m_routes;
    std::multimap<Operation, std::shared_ptr<Receiver>> m_listeners;
};

} // namespace Bus
