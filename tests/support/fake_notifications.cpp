#include "tests/support/fake_notifications.h"

namespace Testing {

namespace {

constexpr char serviceName[] = "org.freedesktop.Notifications";
constexpr char servicePath[] = "/org/freedesktop/Notifications";

} // namespace

FakeNotifications::FakeNotifications()
    : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "desktop"))
{
    m_bus.registerVirtualObject(servicePath, this);
    m_bus.registerService(serviceName);
}

FakeNotifications::~FakeNotifications()
{
    m_bus.unregisterObject(servicePath);
    QDBusConnection::disconnectFromBus(m_bus.name());
}

void FakeNotifications::raise(const QString& signal, const QVariantList& arguments)
{
    auto message = QDBusMessage::createSignal(servicePath, serviceName, signal);
    message.setArguments(arguments);
    m_bus.send(message);
}

void FakeNotifications::hold()
{
    const std::lock_guard lock(m_mutex);
    m_holding = true;
}

void FakeNotifications::release()
{
    QList<QDBusMessage> held;
    {
        const std::lock_guard lock(m_mutex);
        m_holding = false;
        held.swap(m_held);
    }
    for (const QDBusMessage& call : std::as_const(held))
        answerNotify(call);
}

bool FakeNotifications::handleMessage(const QDBusMessage& call, const QDBusConnection& bus)
{
    if (call.member() == "GetCapabilities")
        return bus.send(call.createReply(QStringList{"actions", "body-markup"}));
    if (call.member() == "CloseNotification") {
        closed.add(call.arguments()[0].toUInt());
        return bus.send(call.createReply());
    }
    if (call.member() != "Notify" || call.signature() != "susssasa{sv}i")
        return false;
    shown.add(call.arguments());
    std::unique_lock lock(m_mutex);
    if (m_holding) {
        m_held.append(call);
        return true;
    }
    lock.unlock();
    answerNotify(call);
    return true;
}

void FakeNotifications::answerNotify(const QDBusMessage& call)
{
    const uint replaced = call.arguments()[1].toUInt();
    m_bus.send(call.createReply(replaced ? replaced : ++m_lastId));
}

} // namespace Testing
