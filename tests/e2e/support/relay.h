#pragma once

#include <QThread>

#include <atomic>
#include <limits>

class QTcpServer;

namespace Testing {

/// A stretch of network on loopback that can hold bytes back, so that a transfer is certain to
/// stand still amid its file. What it holds is lost when the sending end goes away.
///
/// It runs on a thread of its own, and so keeps going while the test blocks.
class Relay
{
public:
    explicit Relay(int targetPort = 0);
    ~Relay();

    int port() const { return m_port; }
    /// For the connections that are made from now on.
    void setTarget(int port) { m_targetPort = port; }

    /// Lets each connection carry that many bytes in either direction, and no more.
    void holdAfter(qint64 bytes) { m_requestLimit = m_replyLimit = bytes; }
    /// The same, and has the connections that are held go on up to the new limit.
    void holdAgainAfter(qint64 bytes);
    /// Lets nothing more come back from the target.
    void holdReplies() { m_replyLimit = 0; }
    /// The same from the moment at which these bytes go to the target.
    void holdRepliesAfter(const QByteArray& request);
    /// Ends the connections that were held, and holds no further ones.
    void mend();
    /// Has the connections that are made from now on take in little more from their client than
    /// they pass on, so that a client whose bytes are held stands still too.
    void pushBack() { m_pushesBack = true; }

    bool isHolding() const { return m_isHolding; }
    /// The bytes of both directions since the relay was made or mended.
    qint64 carried() const { return m_carried; }

private:
    class Link;
    static constexpr qint64 unlimited = std::numeric_limits<qint64>::max();

    void onThread(const std::function<void()>& work);

    int m_port = 0;
    std::atomic<int> m_targetPort;
    std::atomic<qint64> m_requestLimit = unlimited;
    std::atomic<qint64> m_replyLimit = unlimited;
    std::atomic<qint64> m_carried = 0;
    std::atomic<bool> m_isHolding = false;
    std::atomic<bool> m_pushesBack = false;
    QByteArray m_lastRequest; ///< Used on the thread only.

    QThread m_thread;
    QTcpServer* const m_listener; ///< Owns the links, and goes with the thread.
};

} // namespace Testing
