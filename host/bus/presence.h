#pragma once

#include "host/bus/nats/handles.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QTimer>

namespace Bus {

namespace Nats {
class Session;
}

/// Tells the user's other devices that this one is there, and hears the same from them, for as
/// long as one session lasts. It lives on the core's cloud thread.
class Presence : public QObject
{
    Q_OBJECT

public:
    /// Throws a Nats::Error.
    Presence(std::shared_ptr<Nats::Session> session, QByteArray subject, QString deviceId);

    /// Asks the others to show themselves. This device's record must be in place by now.
    void greet();
    /// Makes the others read the device's record again.
    void announceChange(const QString& deviceId);
    /// Spares the others the wait for heartbeats that no longer come. Any thread; never blocks.
    static void sayGoodbye(Nats::Session& session, const QByteArray& subject,
                           const QString& deviceId);

    bool isPresent(const QString& deviceId) const { return m_deadlines.contains(deviceId); }

signals:
    /// The device has come or gone, or its record has changed.
    void changed(const QString& deviceId);

private:
    void hear(const QByteArray& text);
    void beat();

    const std::shared_ptr<Nats::Session> m_session;
    const QByteArray m_subject;
    const QString m_deviceId;
    QHash<QString, QDeadlineTimer> m_deadlines;
    QTimer m_heartbeat;
    Nats::SessionSubscription m_subscription;
};

} // namespace Bus
