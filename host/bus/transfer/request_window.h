#pragma once

#include "host/bus/nats/handles.h"

#include <deque>

namespace Bus {

class StopSignal;

namespace Nats {
class Session;
}

/// Keeps a few requests to the server under way at once, so that the line never idles, and hands
/// out their replies in the order asked. Its size bounds the memory that a transfer takes.
class RequestWindow
{
public:
    explicit RequestWindow(Nats::Session& session);
    /// Closes the session.
    ~RequestWindow();
    Q_DISABLE_COPY_MOVE(RequestWindow)

    bool isFull() const;

    void ask(const QByteArray& subject, const QByteArray& data = {});
    /// Waits for the reply to the oldest request.
    Nats::Message takeReply(const StopSignal& stop);
    /// Waits for the remaining replies and drops them.
    void drain(const StopSignal& stop);

private:
    void file(Nats::Message reply);

    Nats::Session& m_session;
    const QByteArray m_inbox;
    Nats::SessionSubscription m_subscription;
    qint64 m_oldestNumber = 0;
    std::deque<Nats::Message> m_replies; ///< One for each open request; null until it has come.
};

} // namespace Bus
