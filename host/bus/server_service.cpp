#include "host/bus/server_service.h"

#include "host/bus/connection.h"
#include "host/bus/log.h"
#include "host/bus/nats/session.h"

#include <QTimer>

namespace Bus {

using namespace std::chrono_literals;

ServerService::ServerService(Connection& connection)
    : m_connection(connection)
{
    connect(&connection, &Connection::connected, this, &ServerService::onConnected);
    connect(&connection, &Connection::disconnected, this, &ServerService::onDisconnected);
}

void ServerService::ensureJoined()
{
    // A request may be ahead of the connection's signals in this thread's queue.
    onDisconnected();
    if (m_session)
        return;
    const auto session = m_connection.session();
    join(session);
    m_session = session;
    onJoined();
}

bool ServerService::attempt(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const Nats::Error& error) {
        logWarning(QString("failed while %1").arg(error.what()));
        return false;
    }
}

void ServerService::onConnected()
{
    if (m_connection.isOnline() && !attempt([this] { ensureJoined(); }))
        QTimer::singleShot(1s, this, &ServerService::onConnected);
}

void ServerService::onDisconnected()
{
    if (!m_session || !m_session->isClosed())
        return;
    m_session.reset();
    leave();
}

} // namespace Bus
