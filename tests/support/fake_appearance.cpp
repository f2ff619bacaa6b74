/*
 * Claims the settings portal's service name on a private bus and announces a dark colour scheme as
 * a signal. All calls share one named connection, opened by the constructor and closed by the
 * destructor.
 */
#include "tests/support/fake_appearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace Testing {

namespace {
constexpr char connectionName[] = "portal";
}

FakeAppearance::FakeAppearance()
{
    QDBusConnection::connectToBus(m_bus.address(), connectionName)
        .registerService("org.freedesktop.portal.Desktop");
}

FakeAppearance::~FakeAppearance()
{
    QDBusConnection::disconnectFromBus(connectionName);
}

void FakeAppearance::preferDark() const
{
    auto change = QDBusMessage::createSignal("/org/freedesktop/portal/desktop",
                                             "org.freedesktop.portal.Settings", "SettingChanged");
    // The signal's third argument has to be a D-Bus variant, hence the QDBusVariant around the
    // unsigned 1, the portal's value for dark.
    change << QString("org.freedesktop.appearance") << QString("color-scheme")
           << QVariant::fromValue(QDBusVariant(1U));
    QDBusConnection(connectionName).send(change);
}

} // namespace Testing
