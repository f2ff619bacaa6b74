#pragma once

#include <QPoint>
#include <QProcess>

namespace Testing {

/// Runs xdotool on the test's display while the event loop keeps turning; returns what it printed.
QString xdotool(const QStringList& arguments);

/// Moves the real pointer to a position on the screen and clicks there.
void clickAt(QPoint position, int button = 1);

/// A D-Bus daemon of the test's own.
class MessageBus
{
public:
    /// Sets the environment variable, such as "DBUS_SYSTEM_BUS_ADDRESS", to the daemon's address.
    explicit MessageBus(const char* addressVariable);
    ~MessageBus();

    const QString& address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

} // namespace Testing
