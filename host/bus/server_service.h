#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace Bus {

class Connection;

namespace Nats {
class Session;
}

/// A service that keeps buckets or subscriptions on the server, and so has to set them up anew on
/// each session. It lives on the core's cloud thread.
class ServerService : public QObject
{
    Q_OBJECT

protected:
    explicit ServerService(Connection& connection);

    Connection& connection() const { return m_connection; }

    /// Joins the current session unless that has been done. Throws a Nats::Error when offline.
    void ensureJoined();

    /// Runs work that no request waits for: a Nats::Error is logged and gives false.
    static bool attempt(const std::function<void()>& work);

    /// May throw a Nats::Error, and is then tried again.
    virtual void join(const std::shared_ptr<Nats::Session>& session) = 0;
    /// Called when join() has succeeded.
    virtual void onJoined() = 0;
    /// Called when the joined session is lost.
    virtual void leave() = 0;

private:
    void onConnected();
    void onDisconnected();

    Connection& m_connection;
    std::shared_ptr<Nats::Session> m_session;
};

} // namespace Bus
