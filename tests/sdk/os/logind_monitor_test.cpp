#include "sdk/os/logind_monitor.h"

#include "sdk/os/system_message.h"
#include "tests/support/desktop.h"
#include "tests/support/testing.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>

using namespace Testing;
using namespace zvort::os;
using testing::ElementsAre;

namespace {

struct FakeLogind : QDBusVirtualObject
{
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& call, const QDBusConnection& bus) override
    {
        const QDBusObjectPath logOn("/org/freedesktop/login1/session/c7");
        return bus.send(call.createReply(QVariant::fromValue(logOn)));
    }
};

} // namespace

TEST(LogindMonitor, TurnsLogindsSignalsIntoSystemMessages)
{
    const MessageBus daemon("DBUS_SYSTEM_BUS_ADDRESS");
    QDBusConnection bus = QDBusConnection::connectToBus(daemon.address(), "logind");
    FakeLogind logind;
    ASSERT_TRUE(bus.registerVirtualObject("/org/freedesktop/login1", &logind));
    ASSERT_TRUE(bus.registerService("org.freedesktop.login1"));
    const auto announce = [&](const QString& path, const QString& interface, const QString& name,
                              const QVariantList& arguments) {
        auto signal = QDBusMessage::createSignal("/org/freedesktop/login1" + path,
                                                 "org.freedesktop.login1." + interface, name);
        signal.setArguments(arguments);
        bus.send(signal);
    };

    bool unlocked = false;
    QList<SystemMessage> others;
    const SystemMessageWatch watch([&](SystemMessage message) {
        if (message == SystemMessage::Unlock)
            unlocked = true;
        else
            others.append(message);
    });
    const LogindMonitor monitor;

    // The monitor subscribes to this one last, once it has learnt the path.
    ASSERT_TRUE(waitUntil([&] {
        announce("/session/c7", "Session", "Unlock", {});
        return unlocked;
    }));
    announce("", "Manager", "PrepareForSleep", {true});
    announce("", "Manager", "PrepareForSleep", {false});
    announce("", "Manager", "PrepareForShutdown", {false});
    announce("", "Manager", "PrepareForShutdown", {true});

    ASSERT_TRUE(waitUntil([&] { return others.contains(SystemMessage::EndOfLogOn); }));
    EXPECT_THAT(others, ElementsAre(SystemMessage::Suspend, SystemMessage::Resume,
                                    SystemMessage::EndOfLogOn));
    QDBusConnection::disconnectFromBus("logind");
}
