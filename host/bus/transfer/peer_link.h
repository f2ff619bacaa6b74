#pragma once

#include "host/bus/transfer/outcome.h"

#include <QSslSocket>

class QDeadlineTimer;

namespace Bus {

/// Where another of the user's devices takes near-field connections.
struct Peer
{
    QString deviceId;
    QString host;
    quint16 port = 0;
};

/// What two devices say to each other. A file goes Offer, Accept, any number of Data, Checksum,
/// Stored; a receiver that already has the file answers the Offer with Stored.
enum class FrameType : char {
    Offer = 'O',    ///< A FileOffer.
    Accept = 'A',   ///< The offset to go on from, in decimal.
    Data = 'D',     ///< The next piece of the file.
    Checksum = 'C', ///< Of the whole file.
    Stored = 'S',

    Recall = 'R', ///< A receiver asks for the rest of a FileOffer; answered with Accept.

    // Either side may end the conversation with one of these at any time.
    Paused = 'P',
    Cancelled = 'X',
    Failed = 'F',
};

struct Frame
{
    FrameType type = FrameType::Failed;
    QByteArray payload;
};

/// A TLS connection to another device, which both ends can set up only if they know the secret.
///
/// It belongs to one worker thread. Its calls block, and throw an Interruption when the stop signal
/// is raised, the connection is lost or the peer ends the conversation.
class PeerLink
{
public:
    /// With larger frames the socket's buffers make the heap grow and shrink all the time, which
    /// halves the speed.
    static constexpr int largestPayload = 64 * 1024;

    PeerLink(const QByteArray& secret, const StopSignal& stop);

    void connectTo(const Peer& peer);
    /// Takes over a socket that the listener has accepted.
    void accept(qintptr descriptor);

    void send(FrameType type, const QByteArray& payload = {});
    /// The next frame, which must be of one of these types; valid until the next call.
    const Frame& receive(std::initializer_list<FrameType> expected);

    /// Tells the peer why an unfinished transfer ends, and waits until it has let go. Never throws.
    void close(Outcome outcome);

private:
    void shakeHands();
    void write(FrameType type, const QByteArray& payload);
    /// What has been written and not yet handed to the system, encrypted or not.
    qint64 unsent() const;
    /// Reads what the peer has sent, without waiting.
    void takeInPending();
    void waitForInput();
    void read(char* data, int count);
    void checkPeerIsListening();
    void checkAlive(const QDeadlineTimer& deadline) const;

    const StopSignal& m_stop;
    QSslSocket m_socket;
    Frame m_frame;
};

} // namespace Bus
