#pragma once

#include "host/bus/nats/handles.h"
#include "host/bus/settings.h"

#include <QList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Bus::Nats {

/// One connection to the server, with JetStream. It never reconnects: once it is lost every call
/// fails at once, and Connection makes a new one.
///
/// Any thread may use it. Calls block, and throw an Error when they fail.
class Session
{
public:
    using Listener = std::function<void(natsMsg* message)>;

    /// `onClosed` runs once, on a thread of libnats, however the connection ends.
    explicit Session(const ServerAddress& server, std::function<void()> onClosed = {});
    ~Session();
    Q_DISABLE_COPY_MOVE(Session)

    natsConnection* connection() const { return m_connection.get(); }
    jsCtx* jetStream() const { return m_jetStream.get(); }

    /// Ends the connection, and with it the calls in which other threads wait.
    void close();
    /// Ends it once the server has confirmed the end of every subscription, for a few seconds at
    /// most; an answer that comes meanwhile still reaches its call. For a connection on which
    /// other threads may be waiting for answers: a plain close can free what an answer then meets.
    void closeOnceAnswered();
    bool isClosed() const;

    /// The address by which this machine reaches the server: loopback for a loopback server.
    QString localAddress() const;

    void publish(const QByteArray& subject, const QByteArray& data);
    /// Returns once the server has seen everything that was published or subscribed to.
    void flush();
    /// The listener runs on a thread of libnats, and may still run just after the subscription is
    /// released, so it must own what it uses.
    [[nodiscard]] SessionSubscription subscribe(const QByteArray& subject, Listener listener);
    /// Ends the subscription now, and frees it once libnats can no longer deliver to it.
    void release(Subscription subscription);

    /// Creates the stream unless it exists. An existing one keeps its settings, but takes a
    /// longer duplicate window when one is asked for and the server lets it be changed.
    void ensureStream(jsStreamConfig& config);
    /// Opens the bucket, which is created unless it exists.
    Bucket bucket(const QByteArray& name);

private:
    struct Closing;

    void widenDuplicateWindow(const jsStreamConfig& wanted);

    const std::shared_ptr<Closing> m_closing; ///< Shared with libnats's closed handler.
    Handle<natsConnection, natsConnection_Destroy> m_connection;
    Handle<jsCtx, jsCtx_Destroy> m_jetStream;

    std::mutex m_mutex; ///< Guards the member below.
    /// Released while the server could not be reached; they go when the connection has closed.
    std::vector<Subscription> m_released;
};

std::optional<QByteArray> get(const Bucket& bucket, const QByteArray& key);
void put(const Bucket& bucket, const QByteArray& key, const QByteArray& value);
void remove(const Bucket& bucket, const QByteArray& key);
QList<QByteArray> keys(const Bucket& bucket);

/// Stores the value unless the key has one, and returns the value that the key then has.
QByteArray putIfAbsent(const Bucket& bucket, const QByteArray& key, const QByteArray& value);

} // namespace Bus::Nats
