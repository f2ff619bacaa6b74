/*
 * Passes bytes between clients and a target port on loopback, and stops each direction of a
 * connection at a limit. Every accepted client gets a Link, which opens its own socket to the
 * target and forwards both ways. Listener, links and sockets live on the relay's thread; the test
 * changes limits and reads counters through atomics, and hands over everything else with
 * onThread().
 */
#include "tests/e2e/support/relay.h"

#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace Testing {

namespace {

constexpr int pushBackBytes = 256 * 1024;

} // namespace

/// One connection through the relay.
class Relay::Link : public QObject
{
public:
    Link(Relay& relay, QTcpSocket* client)
        : QObject(relay.m_listener)
        , m_relay(relay)
    {
        client->setParent(this);
        if (relay.m_pushesBack) {
            // The system's buffers on loopback would otherwise take in tens of mebibytes.
            client->setReadBufferSize(pushBackBytes);
            // Together with the limited read buffer this fills up soon once nothing is read, and
            // TCP then stops the client from sending.
            client->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, pushBackBytes);
        }
        auto* target = new QTcpSocket(this);
        target->setProxy(QNetworkProxy::NoProxy);
        target->connectToHost(QHostAddress::LocalHost, quint16(relay.m_targetPort));
        forward(client, target, relay.m_requestLimit);
        forward(target, client, relay.m_replyLimit);
    }

    bool isHolding() const { return m_isHolding; }

    /// Forwards what it has held, as far as the limits now let it.
    void resume()
    {
        // Cleared first, because the forwarding below sets it again if the new limit still leaves
        // bytes behind.
        m_isHolding = false;
        for (QTcpSocket* socket : findChildren<QTcpSocket*>()) {
            // The held bytes have already been announced, so the signal is repeated by hand to
            // have them read.
            if (socket->bytesAvailable() > 0)
                emit socket->readyRead();
        }
    }

private:
    void forward(QTcpSocket* from, QTcpSocket* to, const std::atomic<qint64>& limit)
    {
        // Each direction of each connection keeps its own count. With a limit of 100, 80 passed
        // and 50 waiting, 20 go on and 30 are held. A limit lowered below the count lets nothing
        // through.
        connect(from, &QTcpSocket::readyRead, this, [=, this, &limit, passed = 0LL]() mutable {
            const qint64 allowed = std::clamp<qint64>(limit - passed, 0, from->bytesAvailable());
            const QByteArray bytes = from->read(allowed);
            // Replies are held before the request is written, so that not even a quick answer gets
            // back.
            if (!m_relay.m_lastRequest.isEmpty() && bytes.contains(m_relay.m_lastRequest))
                m_relay.holdReplies();
            to->write(bytes);
            passed += allowed;
            m_relay.m_carried += allowed;
            if (from->bytesAvailable() > 0)
                m_relay.m_isHolding = m_isHolding = true;
        });
        connect(from, &QTcpSocket::errorOccurred, to, &QTcpSocket::disconnectFromHost,
                Qt::QueuedConnection);
    }

    Relay& m_relay;
    bool m_isHolding = false;
};

Relay::Relay(int targetPort)
    : m_targetPort(targetPort)
    , m_listener(new QTcpServer)
{
    m_listener->setProxy(QNetworkProxy::NoProxy);
    m_listener->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_listener, &QObject::deleteLater);
    QObject::connect(m_listener, &QTcpServer::newConnection, m_listener, [this] {
        while (QTcpSocket* client = m_listener->nextPendingConnection())
            new Link(*this, client);
    });
    m_thread.start();
    // Blocks until the listener has its port, so port() is valid as soon as the constructor
    // returns.
    onThread([this] {
        EXPECT_TRUE(m_listener->listen(QHostAddress::LocalHost));
        m_port = m_listener->serverPort();
    });
}

Relay::~Relay()
{
    m_thread.quit();
    m_thread.wait();
}

void Relay::holdRepliesAfter(const QByteArray& request)
{
    onThread([&] { m_lastRequest = request; });
}

void Relay::mend()
{
    onThread([this] {
        // Goes through a copy, as deleting a link changes the listener's own list of children.
        // Links that are not holding live on.
        for (QObject* child : QObjectList(m_listener->children())) {
            if (const auto* link = dynamic_cast<Link*>(child); link && link->isHolding())
                delete link;
        }
        holdAfter(unlimited);
        m_lastRequest.clear();
        m_isHolding = false;
        m_carried = 0;
    });
}

void Relay::holdAgainAfter(qint64 bytes)
{
    onThread([this, bytes] {
        // The limit counts from the start of a connection: one held at 4 MiB moves 2 MiB more when
        // this is 6 MiB. It is set before resume(), which already reads it.
        holdAfter(bytes);
        m_isHolding = false;
        for (QObject* child : QObjectList(m_listener->children())) {
            if (auto* link = dynamic_cast<Link*>(child))
                link->resume();
        }
    });
}

void Relay::onThread(const std::function<void()>& work)
{
    // The caller waits for the work, which may thus refer to its local variables. Called from the
    // relay's own thread, this would deadlock.
    QMetaObject::invokeMethod(m_listener, work, Qt::BlockingQueuedConnection);
}

} // namespace Testing
