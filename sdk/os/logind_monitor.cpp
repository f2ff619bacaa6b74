#include "sdk/os/logind_monitor.h"

#include "sdk/os/system_message.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>

namespace zvort::os {

namespace {
constexpr char service[] = "org.freedesktop.login1";
constexpr char managerPath[] = "/org/freedesktop/login1";
constexpr char managerInterface[] = "org.freedesktop.login1.Manager";
constexpr char logOnInterface[] = "org.freedesktop.login1.Session";
} // namespace

LogindMonitor::LogindMonitor(QObject* parent)
    : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    bus.connect(service, managerPath, managerInterface, "PrepareForShutdown", this,
                SLOT(onPrepareForShutdown(bool)));
    bus.connect(service, managerPath, managerInterface, "PrepareForSleep", this,
                SLOT(onPrepareForSleep(bool)));

    // "auto" names the caller's own log-on, but its signals come from the real path.
    auto query =
        QDBusMessage::createMethodCall(service, managerPath, managerInterface, "GetSession");
    query << QString("auto");
    bus.callWithCallback(query, this, SLOT(onLogOnFound(QDBusObjectPath)));
}

void LogindMonitor::onPrepareForShutdown(bool starting)
{
    if (starting)
        deliver(SystemMessage::EndOfLogOn);
}

void LogindMonitor::onPrepareForSleep(bool starting)
{
    deliver(starting ? SystemMessage::Suspend : SystemMessage::Resume);
}

void LogindMonitor::onLogOnFound(const QDBusObjectPath& logOn)
{
    QDBusConnection::systemBus().connect(service, logOn.path(), logOnInterface, "Unlock", this,
                                         SLOT(onUnlock()));
}

void LogindMonitor::onUnlock()
{
    deliver(SystemMessage::Unlock);
}

} // namespace zvort::os
