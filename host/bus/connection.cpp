/*
 * Keeps one session to the server open from a thread of its own and signals when it comes and
 * goes. Until stop() is called, run() loops over tryToConnect(), serve(), which blocks while the
 * session lasts, and pause(). Threads meet in State, whose mutex guards its fields and whose
 * condition variable wakes those who wait. The signals are emitted on the connection's thread.
 */
#include "host/bus/connection.h"

#include "host/bus/local_server.h"
#include "host/bus/log.h"
#include "host/bus/nats/session.h"

#include <QUrl>

#include <condition_variable>
#include <mutex>
#include <utility>

namespace Bus {

namespace {

using namespace std::chrono_literals;

// run() doubles the delay before it waits, so failures in a row pause for 100, 200, 400, 800 and
// 1600 ms, then 2 s each time. The 50 ms apply after a session that had been established.
constexpr std::chrono::milliseconds firstRetry = 50ms;
constexpr std::chrono::milliseconds slowestRetry = 2s;

QString adviceOn(const Nats::Error& error, const QString& url)
{
    switch (error.status()) {
    case NATS_CONNECTION_AUTH_FAILED:
    case NATS_NOT_PERMITTED:
        return QString("The server %1 refused the token; set RELVANE_TOKEN to the server's token "
                       "and start again.")
            .arg(url);
    case NATS_SSL_ERROR:
        return QString("Cannot trust the server %1 (%2); its certificate must be for that name, "
                       "and SSL_CERT_FILE must name the signer if the system does not know it.")
            .arg(url, error.what());
    case NATS_SECURE_CONNECTION_WANTED:
        return QString("The server %1 offers no TLS; give it a certificate.").arg(url);
    case NATS_NO_RESPONDERS:
        return QString("The server %1 has no JetStream; start it with --jetstream.").arg(url);
    default:
        return QString("Cannot reach the server %1; check that it runs and that the address is "
                       "right. Relvane keeps trying, and the history stays readable.")
            .arg(url);
    }
}

QString adviceOnForeignListener(const QString& url)
{
    return QString("What listens at %1 belongs to another user of this machine, so Relvane keeps "
                   "the token from it and waits for your own server there. For a server that is "
                   "not your own, use TLS: --server tls://%2")
        .arg(url, QUrl(url).authority());
}

void requireJetStream(Nats::Session& session)
{
    Nats::Handle<jsAccountInfo, jsAccountInfo_Destroy> info;
    Nats::check(js_GetAccountInfo(Nats::out(info), session.jetStream(), nullptr, nullptr),
                "asking for JetStream");
}

} // namespace

/// Shared with libnats, which may report a closed session after the connection is gone.
struct Connection::State
{
    // Even an empty change takes the mutex, so a notification cannot fall between a waiter's test
    // and its sleep. The callback for a closed session relies on this.
    void update(const auto& change)
    {
        {
            const std::lock_guard lock(mutex);
            change();
        }
        changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
    ServerAddress server;
    std::shared_ptr<Nats::Session> session;
    bool attempted = false;
    bool stopped = false;
};

Connection::Connection(const Settings& settings)
    : m_user(Nats::token(settings.userId))
    , m_localServer(settings.server.url.isEmpty()
                        ? std::make_unique<LocalServer>(settings.localServerDir)
                        : nullptr)
    , m_state(std::make_shared<State>())
{
    m_state->server = settings.server;
}

Connection::~Connection()
{
    stop();
}

void Connection::start()
{
    m_thread = std::thread(&Connection::run, this);
}

// May be called twice, as by Core and then by the destructor: the second call finds no thread to
// join. It must not run on the connection's own thread, which cannot join itself.
void Connection::stop()
{
    m_state->update([this] { m_state->stopped = true; });
    if (m_thread.joinable())
        m_thread.join();
}

void Connection::waitForFirstAttempt() const
{
    std::unique_lock lock(m_state->mutex);
    m_state->changed.wait(lock, [this] { return m_state->attempted || m_state->stopped; });
}

bool Connection::isOnline() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->session != nullptr;
}

std::shared_ptr<Nats::Session> Connection::session() const
{
    const std::lock_guard lock(m_state->mutex);
    // A session can have closed before serve() wakes and clears it, so the pointer alone does not
    // prove a live connection.
    if (!m_state->session || m_state->session->isClosed())
        throw Nats::Error(NATS_CONNECTION_CLOSED, "reaching the server");
    return m_state->session;
}

std::unique_ptr<Nats::Session> Connection::openSession() const
{
    if (!isOnline())
        throw Nats::Error(NATS_CONNECTION_CLOSED, "reaching the server");
    return std::make_unique<Nats::Session>(server());
}

QByteArray Connection::subject(const QByteArray& leaf) const
{
    return "relvane." + m_user + '.' + leaf;
}

QByteArray Connection::storeName(const QByteArray& leaf) const
{
    return "relvane_" + m_user + '_' + leaf;
}

ServerAddress Connection::server() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->server;
}

void Connection::run()
{
    auto delay = firstRetry;
    do {
        if (const auto session = tryToConnect()) {
            serve(session);
            delay = firstRetry;
        } else {
            delay = std::min(delay * 2, slowestRetry);
        }
    } while (pause(delay));
}

std::shared_ptr<Nats::Session> Connection::tryToConnect()
{
    try {
        if (m_localServer) {
            const ServerAddress local = m_localServer->ensureRunning();
            m_state->update([&] { m_state->server = local; });
        }
        auto session =
            std::make_shared<Nats::Session>(server(), [state = m_state] { state->update([] {}); });
        requireJetStream(*session);
        return session;
    } catch (const LocalServer::Error& error) {
        report(error.what());
    } catch (const Nats::ForeignListener&) {
        report(adviceOnForeignListener(server().url));
    } catch (const Nats::Error& error) {
        report(adviceOn(error, server().url));
    }
    // Only a failure is recorded here. After a success serve() sets the flag together with the
    // session, so that waitForFirstAttempt() does not return before the session can be had.
    m_state->update([this] { m_state->attempted = true; });
    return nullptr;
}

void Connection::serve(const std::shared_ptr<Nats::Session>& session)
{
    logInfo("connected to " + server().url);
    // A problem that comes back after a good connection is news again, even with the same text.
    m_lastAdvice.clear();
    m_state->update([&] {
        m_state->session = session;
        m_state->attempted = true;
    });
    emit connected();

    std::unique_lock lock(m_state->mutex);
    m_state->changed.wait(lock, [&] { return m_state->stopped || session->isClosed(); });
    // The session is withdrawn before disconnected() is emitted, so slots already find the
    // connection offline. The mutex is released before the close, because the callback for a
    // closed session locks it too.
    m_state->session.reset();
    lock.unlock();

    session->closeOnceAnswered();
    logInfo("disconnected");
    emit disconnected();
}

// stop() ends the wait at once. Other notifications do not shorten it, as wait_for() tests the
// stopped flag again; it returns that flag, which is negated here.
bool Connection::pause(std::chrono::milliseconds delay) const
{
    std::unique_lock lock(m_state->mutex);
    return !m_state->changed.wait_for(lock, delay, [this] { return m_state->stopped; });
}

void Connection::report(const QString& advice)
{
    // exchange() stores the new advice and hands back the old one to compare: A, A, B is reported
    // as A, B.
    if (std::exchange(m_lastAdvice, advice) == advice)
        return;
    logWarning(advice);
    emit problem(advice);
}

} // namespace Bus
