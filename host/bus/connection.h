#pragma once

#include "host/bus/settings.h"

#include <QObject>

#include <chrono>
#include <memory>
#include <thread>

namespace Bus {

class LocalServer;

namespace Nats {
class Session;
}

/// Keeps the device connected to its server, from a thread of its own. Any thread may use it.
class Connection : public QObject
{
    Q_OBJECT

public:
    explicit Connection(const Settings& settings);
    ~Connection() override;

    void start();
    /// Closes the connection for good.
    void stop();

    /// Blocks until the first attempt to connect has ended, one way or the other.
    void waitForFirstAttempt() const;
    bool isOnline() const;

    /// The connection that carries messages and device records. Throws a Nats::Error when offline.
    std::shared_ptr<Nats::Session> session() const;

    /// A further connection, so that bulk data never holds up a message. Blocks, and throws a
    /// Nats::Error when offline.
    std::unique_ptr<Nats::Session> openSession() const;

    /// "relvane.USER.LEAF": each user has subjects of their own.
    QByteArray subject(const QByteArray& leaf) const;
    /// "relvane_USER_LEAF": the name of one of the user's streams or buckets.
    QByteArray storeName(const QByteArray& leaf) const;

signals:
    /// There is a new session; subscriptions and buckets of the previous one are dead.
    void connected();
    void disconnected();
    /// One line for the user on why there is no connection; not repeated while it stays the same.
    void problem(const QString& advice);

private:
    struct State;

    ServerAddress server() const;
    void run();
    std::shared_ptr<Nats::Session> tryToConnect();
    void serve(const std::shared_ptr<Nats::Session>& session);
    /// False when the connection was stopped meanwhile.
    bool pause(std::chrono::milliseconds delay) const;
    void report(const QString& advice);

    const QByteArray m_user;
    const std::unique_ptr<LocalServer> m_localServer;
    const std::shared_ptr<State> m_state;
    QString m_lastAdvice;
    std::thread m_thread;
};

} // namespace Bus
