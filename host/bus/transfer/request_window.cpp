#include "host/bus/transfer/request_window.h"

#include "host/bus/nats/session.h"
#include "host/bus/transfer/outcome.h"

#include <QDeadlineTimer>
#include <QUuid>

namespace Bus {

namespace {
// Enough to keep the line busy while the server stores a chunk. With more than this under way, a
// large file went up more slowly, not faster: 8 at a time took about a tenth longer than 4.
constexpr std::size_t windowSize = 4;
constexpr std::chrono::seconds replyTimeout(60);
} // namespace

RequestWindow::RequestWindow(Nats::Session& session)
    : m_session(session)
    , m_inbox("_INBOX." + QUuid::createUuid().toByteArray(QUuid::Id128) + '.')
{
    const QByteArray everyReply = m_inbox + '*';
    Nats::Subscription subscription;
    Nats::check(natsConnection_SubscribeSync(Nats::out(subscription), session.connection(),
                                             everyReply.constData()),
                "listening for replies");
    m_subscription = Nats::SessionSubscription(session, std::move(subscription));
}

RequestWindow::~RequestWindow()
{
    // Replies may still be coming. Closing the connection does not wait for its reading thread,
    // so the session frees the subscription only once that thread is past its last reply.
    m_subscription = {};
    m_session.close();
}

bool RequestWindow::isFull() const
{
    return m_replies.size() >= windowSize;
}

void RequestWindow::ask(const QByteArray& subject, const QByteArray& data)
{
    const QByteArray replyTo =
        m_inbox + QByteArray::number(m_oldestNumber + qint64(m_replies.size()));
    Nats::check(natsConnection_PublishRequest(m_session.connection(), subject.constData(),
                                              replyTo.constData(), data.constData(), data.size()),
                "asking the server");
    m_replies.emplace_back();
}

Nats::Message RequestWindow::takeReply(const StopSignal& stop)
{
    const QDeadlineTimer deadline(replyTimeout);
    while (!m_replies.front()) {
        stop.throwIfRaised();
        Nats::Message reply;
        const natsStatus status =
            natsSubscription_NextMsg(Nats::out(reply), m_subscription.get(), StopSignal::pollMs);
        if (status == NATS_TIMEOUT && !deadline.hasExpired())
            continue;
        Nats::check(status, "waiting for the server");
        file(std::move(reply));
    }
    Nats::Message reply = std::move(m_replies.front());
    m_replies.pop_front();
    ++m_oldestNumber;
    return reply;
}

void RequestWindow::drain(const StopSignal& stop)
{
    while (!m_replies.empty())
        takeReply(stop);
}

void RequestWindow::file(Nats::Message reply)
{
    const qint64 number =
        QByteArray(natsMsg_GetSubject(reply.get())).mid(m_inbox.size()).toLongLong();
    const auto place = std::size_t(number - m_oldestNumber);
    if (place < m_replies.size())
        m_replies[place] = std::move(reply);
}

} // namespace Bus
