#include "host/bus/nats/session.h"

#include "host/bus/log.h"
#include "host/bus/nats/listener_owner.h"

#include <QHostAddress>
#include <QScopeGuard>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <optional>
#include <utility>

namespace Bus::Nats {

namespace {

using Options = Handle<natsOptions, natsOptions_Destroy>;
using ClosedHandler = std::function<void()>;

constexpr int64_t connectTimeoutMs = 2000;
constexpr int64_t answerTimeoutMs = 10000;
constexpr int64_t pingIntervalMs = 5000;
constexpr int unansweredPings = 3;
constexpr int64_t nanosecondsPerSecond = 1000000000;
/// A server that bars the update does not answer it; one that allows it answers at once.
constexpr int64_t streamUpdateTimeoutMs = 2000;
/// A server that is there confirms the end of all subscriptions at once.
constexpr int64_t drainTimeoutMs = 2000;

void runClosedHandler(natsConnection*, void* closure)
{
    const std::unique_ptr<ClosedHandler> handler(static_cast<ClosedHandler*>(closure));
    if (*handler)
        (*handler)();
}

/// Without a handler libnats prints to the terminal; the calls that are affected fail anyway.
void ignoreError(natsConnection*, natsSubscription*, natsStatus, void*) {}

void runListener(natsConnection*, natsSubscription*, natsMsg* received, void* closure)
{
    const Message message(received);
    (*static_cast<Session::Listener*>(closure))(message.get());
}

void deleteListener(void* closure)
{
    delete static_cast<Session::Listener*>(closure);
}

/// Over a plain connection to this machine the token goes only to a listener of this user's:
/// another user may listen on another loopback address, or take the port while the server is down.
struct TokenGuard
{
    QHostAddress address;
    quint16 port = 0;
    QByteArray token;
    bool withheld = false; ///< Set while the session connects.

    QString url() const
    {
        QUrl url;
        url.setScheme("nats");
        url.setHost(address.toString());
        url.setPort(port);
        return url.toString();
    }
};

/// Called once the connection is made, by which time the listener that took it has the port.
const char* giveToken(void* closure)
{
    auto& guard = *static_cast<TokenGuard*>(closure);
    if (listenerOwner(guard.address, guard.port) == ListenerOwner::Own)
        return guard.token.constData();
    guard.withheld = true;
    return nullptr;
}

/// For a plain connection with a token to this machine: "localhost" leads to the loopback
/// address where this user listens.
std::optional<TokenGuard> guardFor(const ServerAddress& server)
{
    constexpr int defaultPort = 4222;
    const QUrl url(server.url);
    if (url.scheme() != "nats" || server.token.isEmpty())
        return std::nullopt;
    QList<QHostAddress> candidates{QHostAddress(url.host())};
    if (url.host() == "localhost")
        candidates = {QHostAddress(QHostAddress::LocalHost),
                      QHostAddress(QHostAddress::LocalHostIPv6)};
    else if (!candidates.first().isLoopback())
        return std::nullopt;
    const auto port = quint16(url.port(defaultPort));
    const auto own = std::find_if(candidates.begin(), candidates.end(), [&](const auto& address) {
        return listenerOwner(address, port) == ListenerOwner::Own;
    });
    return TokenGuard{own == candidates.end() ? candidates.first() : *own, port,
                      server.token.toUtf8()};
}

Options makeOptions(const ServerAddress& server, TokenGuard* guard, ClosedHandler* onClosed)
{
    const auto set = [](natsStatus status) { check(status, "preparing the connection"); };
    Options options;
    set(natsOptions_Create(out(options)));
    natsOptions* raw = options.get();

    if (guard) {
        set(natsOptions_SetURL(raw, qUtf8Printable(guard->url())));
        set(natsOptions_SetTokenHandler(raw, giveToken, guard));
    } else {
        set(natsOptions_SetURL(raw, qUtf8Printable(server.url)));
        if (!server.token.isEmpty())
            set(natsOptions_SetToken(raw, qUtf8Printable(server.token)));
    }
    if (const QUrl url(server.url); url.scheme() == "tls") {
        set(natsOptions_SetSecure(raw, true));
        set(natsOptions_SetExpectedHostname(raw, qUtf8Printable(url.host())));
    }
    set(natsOptions_SetAllowReconnect(raw, false));
    set(natsOptions_SetTimeout(raw, connectTimeoutMs));
    set(natsOptions_SetWriteDeadline(raw, answerTimeoutMs));
    set(natsOptions_SetPingInterval(raw, pingIntervalMs));
    set(natsOptions_SetMaxPingsOut(raw, unansweredPings));
    set(natsOptions_SetSendAsap(raw, true));
    set(natsOptions_SetErrorHandler(raw, ignoreError, nullptr));
    set(natsOptions_SetClosedCB(raw, runClosedHandler, onClosed));
    return options;
}

} // namespace

/// Tells close() that libnats has finished closing.
struct Session::Closing
{
    void set()
    {
        {
            const std::lock_guard lock(mutex);
            closed = true;
        }
        changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool closed = false;
};

Session::Session(const ServerAddress& server, std::function<void()> onClosed)
    : m_closing(std::make_shared<Closing>())
{
    auto handler =
        std::make_unique<ClosedHandler>([closing = m_closing, onClosed = std::move(onClosed)] {
            closing->set();
            if (onClosed)
                onClosed();
        });
    // libnats asks it for the token only while connecting, as the session never reconnects.
    std::optional<TokenGuard> guard = guardFor(server);
    const Options options = makeOptions(server, guard ? &*guard : nullptr, handler.get());
    const natsStatus status = natsConnection_Connect(out(m_connection), options.get());
    if (status == NATS_OK)
        std::ignore = handler.release(); // runClosedHandler() owns it from here on
    if (guard && guard->withheld)
        throw ForeignListener(guard->url());
    check(status, "connecting");

    jsOptions jetStreamOptions;
    jsOptions_Init(&jetStreamOptions);
    jetStreamOptions.Wait = answerTimeoutMs;
    check(natsConnection_JetStream(out(m_jetStream), connection(), &jetStreamOptions),
          "opening JetStream");
}

SessionSubscription::SessionSubscription(Session& session, Subscription subscription)
    : m_session(&session)
    , m_subscription(std::move(subscription))
{
}

SessionSubscription::SessionSubscription(SessionSubscription&& other) noexcept
    : m_session(std::exchange(other.m_session, nullptr))
    , m_subscription(std::move(other.m_subscription))
{
}

SessionSubscription& SessionSubscription::operator=(SessionSubscription&& other) noexcept
{
    SessionSubscription released(std::move(*this));
    m_session = std::exchange(other.m_session, nullptr);
    m_subscription = std::move(other.m_subscription);
    return *this;
}

SessionSubscription::~SessionSubscription()
{
    if (m_subscription)
        m_session->release(std::move(m_subscription));
}

Session::~Session()
{
    // Once the connection has closed, nothing is delivered to the subscriptions that are left.
    close();
    const std::lock_guard lock(m_mutex);
    m_released.clear();
}

void Session::close()
{
    natsConnection_Close(connection());
}

void Session::closeOnceAnswered()
{
    // A plain close frees the subscriptions, the connection's own one for replies among them,
    // while the reading thread may still be handing a message to one of them. A drain takes
    // each off the reading thread's list only once the server has confirmed its end, so what
    // closes the connection afterwards has nothing left to race with.
    if (natsConnection_DrainTimeout(connection(), drainTimeoutMs) == NATS_OK) {
        std::unique_lock lock(m_closing->mutex);
        m_closing->changed.wait_for(lock, std::chrono::milliseconds(2 * drainTimeoutMs),
                                    [this] { return m_closing->closed; });
    }
    // Ends at once a connection that was already draining, and does nothing to a closed one.
    close();
}

bool Session::isClosed() const
{
    return natsConnection_IsClosed(connection());
}

QString Session::localAddress() const
{
    Handle<char, std::free> address;
    int port = 0;
    check(natsConnection_GetLocalIPAndPort(connection(), out(address), &port),
          "finding the local address");
    return address.get();
}

void Session::publish(const QByteArray& subject, const QByteArray& data)
{
    check(natsConnection_Publish(connection(), subject.constData(), data.constData(), data.size()),
          "publishing");
}

void Session::flush()
{
    check(natsConnection_FlushTimeout(connection(), answerTimeoutMs), "waiting for the server");
}

SessionSubscription Session::subscribe(const QByteArray& subject, Listener listener)
{
    auto closure = std::make_unique<Listener>(std::move(listener));
    Subscription subscription;
    check(natsConnection_Subscribe(out(subscription), connection(), subject.constData(),
                                   runListener, closure.get()),
          "subscribing");
    SessionSubscription subscribed(*this, std::move(subscription));
    // This fails only when the connection has just closed. Nothing then tells when the listener
    // has run for the last time, so it is left behind rather than deleted too early.
    check(natsSubscription_SetOnCompleteCB(subscribed.get(), deleteListener, closure.release()),
          "subscribing");
    return subscribed;
}

void Session::release(Subscription subscription)
{
    if (!subscription)
        return;
    natsSubscription_Unsubscribe(subscription.get());
    // The server answers a flush after everything that it sent before, so by then the reading
    // thread is past the last message for this subscription.
    if (!isClosed() && natsConnection_FlushTimeout(connection(), answerTimeoutMs) == NATS_OK)
        return;
    const std::lock_guard lock(m_mutex);
    m_released.push_back(std::move(subscription));
}

void Session::ensureStream(jsStreamConfig& config)
{
    jsErrCode code{};
    const natsStatus status = js_AddStream(nullptr, jetStream(), &config, nullptr, &code);
    if (code == JSStreamNameExistErr)
        widenDuplicateWindow(config);
    else
        check(status, "creating a stream");
}

/// A stream of an earlier version may know a repeated message for a shorter time than is asked
/// for now. Updated in place, it keeps its messages and its other settings. An account may be
/// barred from updating streams, and then the stream serves as it is: receivers know a repeat by
/// its client id too.
void Session::widenDuplicateWindow(const jsStreamConfig& wanted)
{
    StreamInfo info;
    check(js_GetStreamInfo(out(info), jetStream(), wanted.Name, nullptr, nullptr),
          "reading a stream");
    jsStreamConfig& existing = *info->Config;
    // The server refuses a window longer than the time for which the stream keeps its messages.
    const int64_t window =
        existing.MaxAge > 0 ? std::min(wanted.Duplicates, existing.MaxAge) : wanted.Duplicates;
    if (existing.Duplicates >= window)
        return;
    const int64_t current = std::exchange(existing.Duplicates, window);
    jsOptions options;
    jsOptions_Init(&options);
    options.Wait = streamUpdateTimeoutMs;
    if (const natsStatus status =
            js_UpdateStream(nullptr, jetStream(), &existing, &options, nullptr);
        status != NATS_OK)
        logWarning(QString("Cannot widen the duplicate window of %1 from %2 s (%3); the stream is "
                           "used as it is.")
                       .arg(wanted.Name, QString::number(current / nanosecondsPerSecond),
                            Error(status, "updating a stream").what()));
}

Bucket Session::bucket(const QByteArray& name)
{
    Bucket bucket;
    if (js_KeyValue(out(bucket), jetStream(), name.constData()) == NATS_OK)
        return bucket;

    kvConfig config;
    kvConfig_Init(&config);
    config.Bucket = name.constData();
    check(js_CreateKeyValue(out(bucket), jetStream(), &config), "creating a bucket");
    return bucket;
}

std::optional<QByteArray> get(const Bucket& bucket, const QByteArray& key)
{
    Entry entry;
    const natsStatus status = kvStore_Get(out(entry), bucket.get(), key.constData());
    if (status == NATS_NOT_FOUND)
        return std::nullopt;
    check(status, "reading a record");
    return QByteArray(static_cast<const char*>(kvEntry_Value(entry.get())),
                      kvEntry_ValueLen(entry.get()));
}

void put(const Bucket& bucket, const QByteArray& key, const QByteArray& value)
{
    check(kvStore_Put(nullptr, bucket.get(), key.constData(), value.constData(), value.size()),
          "writing a record");
}

void remove(const Bucket& bucket, const QByteArray& key)
{
    check(kvStore_Delete(bucket.get(), key.constData()), "removing a record");
}

QList<QByteArray> keys(const Bucket& bucket)
{
    kvKeysList list{};
    const auto release = qScopeGuard([&list] { kvKeysList_Destroy(&list); });
    kvWatchOptions options;
    kvWatchOptions_Init(&options);
    options.Timeout = answerTimeoutMs;
    const natsStatus status = kvStore_Keys(&list, bucket.get(), &options);
    if (status != NATS_NOT_FOUND)
        check(status, "listing records");
    return {list.Keys, list.Keys + list.Count};
}

QByteArray putIfAbsent(const Bucket& bucket, const QByteArray& key, const QByteArray& value)
{
    const natsStatus status =
        kvStore_Create(nullptr, bucket.get(), key.constData(), value.constData(), value.size());
    if (status == NATS_OK)
        return value;
    if (const auto present = get(bucket, key))
        return *present;
    throw Error(status, "writing a record");
}

} // namespace Bus::Nats
