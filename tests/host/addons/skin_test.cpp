#include "manager/relvane_skin.h"

#include "sdk/runtime/dirs.h"
#include "sdk/uikit/draw_helper.h"
#include "tests/support/desktop.h"
#include "tests/support/testing.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

using namespace Testing;

namespace {

QColor titleColor()
{
    return KDrawHelper::getColorFromTheme("KSendMyDeviceTitle", "text");
}

} // namespace

TEST(Skin, FollowsTheDesktopsColourSchemeUntilItIsUnregistered)
{
    const MessageBus daemon("DBUS_SESSION_BUS_ADDRESS");
    QDBusConnection portal = QDBusConnection::connectToBus(daemon.address(), "portal");
    ASSERT_TRUE(portal.registerService("org.freedesktop.portal.Desktop"));
    KRelvaneSkin skin;
    skin.init();
    EXPECT_FALSE(KDrawHelper::isDarkTheme());
    EXPECT_EQ(titleColor(), QColor("#1d2433"));

    int changes = 0;
    QObject::connect(&skin, &KRelvaneSkin::skinChanged, [&] { ++changes; });
    auto prefersDark = QDBusMessage::createSignal(
        "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings", "SettingChanged");
    prefersDark << QString("org.freedesktop.appearance") << QString("color-scheme")
                << QVariant::fromValue(QDBusVariant(1U));
    ASSERT_TRUE(waitUntil([&] { return portal.send(prefersDark) && changes > 0; }));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(KDrawHelper::isDarkTheme());
    EXPECT_EQ(titleColor(), QColor("#eceef2"));

    skin.unregister();
    EXPECT_FALSE(KDrawHelper::hasThemeClass("KSendMyDeviceTitle"));
    QDBusConnection::disconnectFromBus("portal");
}

TEST(Skin, OfAnotherMajorVersionIsNotLoaded)
{
    zvort::dirs::setLayout(
        {.installRoot = host().path("suite"), .frameworks = host().path("suite")});
    const QString library = "addons/zvoulvexcloudskin/libzvoulvexcloudskin.so";
    writeFile(host().path("suite/" + library), readFile(builtPath("lib/" + library)));
    writeFile(host().path("suite/addons/zvoulvexcloudskin/version.tag"), "2.0.0\n");
    KRelvaneSkin skin;
    QObject::connect(&skin, &KRelvaneSkin::skinChanged, [] { ADD_FAILURE() << "it was loaded"; });

    skin.init();
    skin.unregister();
}
