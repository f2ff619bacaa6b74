#include "host/bus/presence.h"

#include "host/bus/nats/session.h"
#include "sdk/runtime/poster.h"

namespace Bus {

namespace {

using namespace std::chrono_literals;

constexpr auto heartbeatInterval = 3s;
constexpr auto longestSilence = 10s;

/// A presence message is one of these, followed by a device id.
enum class Kind : char {
    Hello = '+',
    Heartbeat = '.',
    Goodbye = '-',
    RecordChanged = '*',
};

void say(Nats::Session& session, const QByteArray& subject, Kind kind, const QString& deviceId)
{
    try {
        session.publish(subject, static_cast<char>(kind) + deviceId.toUtf8());
    } catch (const Nats::Error&) {
        // The session is lost, and the next one begins with a greeting.
    }
}

} // namespace

Presence::Presence(std::shared_ptr<Nats::Session> session, QByteArray subject, QString deviceId)
    : m_session(std::move(session))
    , m_subject(std::move(subject))
    , m_deviceId(std::move(deviceId))
{
    m_subscription =
        m_session->subscribe(m_subject, [this, poster = zvort::Poster(this)](natsMsg* message) {
            poster.post([this, text = Nats::payload(message)] { hear(text); });
        });
    connect(&m_heartbeat, &QTimer::timeout, this, &Presence::beat);
}

void Presence::greet()
{
    say(*m_session, m_subject, Kind::Hello, m_deviceId);
    m_heartbeat.start(heartbeatInterval);
}

void Presence::announceChange(const QString& deviceId)
{
    say(*m_session, m_subject, Kind::RecordChanged, deviceId);
}

void Presence::sayGoodbye(Nats::Session& session, const QByteArray& subject,
                          const QString& deviceId)
{
    say(session, subject, Kind::Goodbye, deviceId);
}

void Presence::hear(const QByteArray& text)
{
    const QString deviceId = QString::fromUtf8(text.mid(1));
    if (deviceId.isEmpty())
        return;
    const auto kind = static_cast<Kind>(text.front());
    if (kind == Kind::RecordChanged)
        emit changed(deviceId);
    if (deviceId == m_deviceId)
        return;

    const bool wasPresent = isPresent(deviceId);
    if (kind == Kind::Hello || kind == Kind::Heartbeat)
        m_deadlines[deviceId].setRemainingTime(longestSilence);
    else if (kind == Kind::Goodbye)
        m_deadlines.remove(deviceId);

    if (kind == Kind::Hello)
        say(*m_session, m_subject, Kind::Heartbeat, m_deviceId);
    if (kind == Kind::Hello || isPresent(deviceId) != wasPresent)
        emit changed(deviceId);
}

void Presence::beat()
{
    say(*m_session, m_subject, Kind::Heartbeat, m_deviceId);
    for (const QString& deviceId : m_deadlines.keys()) {
        if (!m_deadlines[deviceId].hasExpired())
            continue;
        m_deadlines.remove(deviceId);
        emit changed(deviceId);
    }
}

} // namespace Bus
