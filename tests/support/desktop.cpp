/*
 * Runs xdotool and a private dbus-daemon as child processes for tests that need a real desktop. A
 * program that hangs or does not start in time ends the test run through qFatal.
 */
#include "tests/support/desktop.h"

#include "tests/support/fake_host.h"
#include "tests/support/wait.h"

namespace Testing {

QString xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start("xdotool", arguments);
    // A program that could not be started is also NotRunning, so that case returns an empty
    // string.
    if (!waitUntil([&] { return process.state() == QProcess::NotRunning; }))
        qFatal("xdotool %s hangs", qPrintable(arguments.join(' ')));
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

void clickAt(QPoint position, int button)
{
    xdotool({"mousemove", QString::number(position.x()), QString::number(position.y()), "click",
             QString::number(button)});
}

MessageBus::MessageBus(const char* addressVariable)
{
    // Without forking, the daemon stays this process's child, so terminate() reaches it. It prints
    // its address as a line on standard output, which is read below.
    m_daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address",
                                   "--address=unix:dir=" + host().path("")});
    if (!waitUntil([this] { return m_daemon.canReadLine(); }))
        qFatal("dbus-daemon did not start");
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    qputenv(addressVariable, m_address.toUtf8());
}

MessageBus::~MessageBus()
{
    m_daemon.terminate();
    m_daemon.waitForFinished();
}

} // namespace Testing
