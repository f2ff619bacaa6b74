#include "host/bus/transfer/peer_link.h"

#include <QDeadlineTimer>
#include <QNetworkProxy>
#include <QSslCipher>
#include <QSslConfiguration>
#include <QSslPreSharedKeyAuthenticator>
#include <QtEndian>

#include <sys/socket.h>

namespace Bus {

using namespace std::chrono_literals;

namespace {

constexpr auto connectTimeout = 2s;
constexpr auto handshakeTimeout = 10s;
// Long enough for the peer to read through what it has of a large file before it goes on.
constexpr auto silenceTimeout = 60s;
constexpr auto farewellTimeout = 3s;

// A frame is its type, the length of its payload in network byte order, and the payload.
constexpr int headerSize = 1 + sizeof(quint32);

// Each end keeps a few frames in hand, so that encrypting, the connection and decrypting all work
// at once. The sender goes on while less than half of what the receiver takes in is still unsent:
// a sender further ahead makes the two ends take turns instead.
constexpr qint64 readAhead = 16 * PeerLink::largestPayload;
constexpr qint64 sendAhead = readAhead / 2;

QSslConfiguration preSharedKeyOnly()
{
    QSslConfiguration configuration;
    // No certificate is verified, so no handshake may be possible without the key. TLS 1.3 would
    // bring ciphers of its own that do not need it.
    configuration.setProtocol(QSsl::TlsV1_2);
    configuration.setCiphers({QSslCipher("ECDHE-PSK-CHACHA20-POLY1305")});
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    configuration.setCaCertificates({});
    return configuration;
}

FrameType farewellFor(Outcome outcome)
{
    if (outcome == Outcome::Paused)
        return FrameType::Paused;
    return outcome == Outcome::Cancelled ? FrameType::Cancelled : FrameType::Failed;
}

Interruption interruptionBy(FrameType type)
{
    switch (type) {
    case FrameType::Paused:
        return {Outcome::Paused, "paused by the other device"};
    case FrameType::Cancelled:
        return {Outcome::Cancelled, "cancelled by the other device"};
    case FrameType::Failed:
        return {Outcome::Failed, "the other device gave up"};
    default:
        return {Outcome::Failed, "the other device sent something unexpected"};
    }
}

} // namespace

PeerLink::PeerLink(const QByteArray& secret, const StopSignal& stop)
    : m_stop(stop)
{
    m_socket.setProxy(QNetworkProxy::NoProxy);
    m_socket.setReadBufferSize(readAhead);
    m_socket.setSslConfiguration(preSharedKeyOnly());
    QObject::connect(&m_socket, &QSslSocket::preSharedKeyAuthenticationRequired,
                     [secret](QSslPreSharedKeyAuthenticator* authenticator) {
                         authenticator->setIdentity("relvane");
                         authenticator->setPreSharedKey(secret);
                     });
}

void PeerLink::connectTo(const Peer& peer)
{
    m_stop.throwIfRaised();
    m_socket.connectToHost(QHostAddress(peer.host), peer.port);
    if (!m_socket.waitForConnected(std::chrono::milliseconds(connectTimeout).count()))
        throw Interruption(Outcome::Unreachable, m_socket.errorString());
    m_socket.startClientEncryption();
    shakeHands();
}

void PeerLink::accept(qintptr descriptor)
{
    m_socket.setSocketDescriptor(descriptor);
    m_socket.startServerEncryption();
    shakeHands();
}

void PeerLink::shakeHands()
{
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    const QDeadlineTimer deadline(handshakeTimeout);
    while (!m_socket.waitForEncrypted(StopSignal::pollMs))
        checkAlive(deadline);
    if (m_socket.sessionCipher().authenticationMethod() != "PSK")
        throw Interruption(Outcome::Unreachable, "the other end has not shown the secret");
}

void PeerLink::send(FrameType type, const QByteArray& payload)
{
    m_stop.throwIfRaised();
    takeInPending();
    checkPeerIsListening();
    const QDeadlineTimer deadline(silenceTimeout);
    checkAlive(deadline);
    write(type, payload);
    // Sets the frame on its way even when the next step is not about the connection.
    m_socket.flush();
    while (unsent() > sendAhead) {
        m_socket.waitForBytesWritten(StopSignal::pollMs);
        if (unsent() <= sendAhead)
            break;
        checkPeerIsListening();
        checkAlive(deadline);
    }
}

const Frame& PeerLink::receive(std::initializer_list<FrameType> expected)
{
    m_stop.throwIfRaised();
    char header[headerSize];
    read(header, headerSize);
    m_frame.type = FrameType(header[0]);
    const auto length = qFromBigEndian<quint32>(header + 1);
    if (length > quint32(largestPayload) || std::ranges::count(expected, m_frame.type) == 0)
        throw interruptionBy(m_frame.type);
    m_frame.payload.resize(int(length));
    read(m_frame.payload.data(), m_frame.payload.size());
    return m_frame;
}

void PeerLink::close(Outcome outcome)
{
    const auto isOpen = [this, deadline = QDeadlineTimer(farewellTimeout)] {
        return m_socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired();
    };
    if (!m_socket.isEncrypted() || !isOpen())
        return;
    if (outcome != Outcome::Finished)
        write(farewellFor(outcome), {});
    while (isOpen() && unsent() > 0) {
        m_socket.waitForBytesWritten(StopSignal::pollMs);
        m_socket.skip(m_socket.bytesAvailable());
    }
    // Closing with data unread would reset the connection, and the farewell might get lost.
    if (isOpen())
        shutdown(int(m_socket.socketDescriptor()), SHUT_WR);
    while (isOpen()) {
        waitForInput();
        m_socket.skip(m_socket.bytesAvailable());
    }
}

void PeerLink::write(FrameType type, const QByteArray& payload)
{
    char header[headerSize] = {char(type)};
    qToBigEndian(quint32(payload.size()), header + 1);
    m_socket.write(header, headerSize);
    m_socket.write(payload);
}

qint64 PeerLink::unsent() const
{
    return m_socket.bytesToWrite() + m_socket.encryptedBytesToWrite();
}

void PeerLink::waitForInput()
{
    // What a full buffer has left encrypted is taken up by a flush, not by a wait.
    const qint64 before = m_socket.bytesAvailable();
    m_socket.flush();
    if (m_socket.bytesAvailable() == before)
        m_socket.waitForReadyRead(StopSignal::pollMs);
}

void PeerLink::read(char* data, int count)
{
    const QDeadlineTimer deadline(silenceTimeout);
    while (m_socket.bytesAvailable() < count) {
        checkAlive(deadline);
        waitForInput();
    }
    m_socket.read(data, count);
}

void PeerLink::takeInPending()
{
    // Nothing is read by itself: a sender whose buffer never fills would not hear a peer that has
    // given up until the peer has closed, and what it said is lost with the connection.
    if (m_socket.bytesAvailable() < headerSize)
        m_socket.waitForReadyRead(0);
}

void PeerLink::checkPeerIsListening()
{
    // The devices take turns, so a peer that speaks while this one does has given up.
    if (m_socket.bytesAvailable() >= headerSize)
        receive({});
}

void PeerLink::checkAlive(const QDeadlineTimer& deadline) const
{
    m_stop.throwIfRaised();
    if (m_socket.state() != QAbstractSocket::ConnectedState)
        throw Interruption(Outcome::Unreachable, "the connection to the other device was lost");
    if (deadline.hasExpired())
        throw Interruption(Outcome::Unreachable, "the other device does not answer");
}

} // namespace Bus
