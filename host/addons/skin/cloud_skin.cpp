/*
 * Keeps a map of theme folders and the colour scheme that the desktop portal reports, and builds
 * one theme from both. Registering or removing a folder rebuilds the theme at once; a report from
 * the portal does so only if it changes between dark and light. Each rebuild reads the files
 * again, sets the theme and then emits skinChanged, so that listeners find the new theme in place.
 */
#include "host/addons/skin/theme_file.h"
#include "sdk/uikit/cloud_skin_proxy.h"
#include "sdk/uikit/draw_helper.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QMap>
#include <QPointer>

namespace {

constexpr char portal[] = "org.freedesktop.portal.Desktop";
constexpr char portalPath[] = "/org/freedesktop/portal/desktop";
constexpr char portalSettings[] = "org.freedesktop.portal.Settings";
constexpr char appearance[] = "org.freedesktop.appearance";
constexpr char colorScheme[] = "color-scheme";

enum class Scheme : uint { NoPreference = 0, Dark = 1, Light = 2 };

/// Sets the light or the dark theme of every registered folder, as the desktop prefers. A child of
/// the application object; GUI thread only.
class CloudSkin : public KCloudSkinProxy
{
    Q_OBJECT

public:
    explicit CloudSkin(QObject* parent)
        : KCloudSkinProxy(parent)
    {
        // Without a session bus the scheme stays at NoPreference, and the application's palette
        // decides.
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        // Subscribed before the first query, so that a change made between the two is not missed.
        bus.connect(portal, portalPath, portalSettings, "SettingChanged", this,
                    SLOT(onSettingChanged(QString, QString, QDBusVariant)));
        auto query = QDBusMessage::createMethodCall(portal, portalPath, portalSettings, "Read");
        query << QString(appearance) << QString(colorScheme);
        bus.callWithCallback(query, this, SLOT(onScheme(QDBusVariant)));
    }

    void registerSkin(const QString& name, const QString& folder, const QString&) override
    {
        m_folders[name] = folder;
        apply();
    }

    void unregisterSkin(const QString& name) override
    {
        m_folders.remove(name);
        apply();
    }

private slots:
    void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value)
    {
        if (group == appearance && key == colorScheme)
            onScheme(value);
    }

    void onScheme(const QDBusVariant& value)
    {
        // The answer to "Read" is wrapped twice.
        QVariant scheme = value.variant();
        if (scheme.userType() == qMetaTypeId<QDBusVariant>())
            scheme = scheme.value<QDBusVariant>().variant();
        m_scheme = Scheme(scheme.toUInt());
        if (isDark() != KDrawHelper::isDarkTheme())
            apply();
    }

private:
    bool isDark() const
    {
        if (m_scheme == Scheme::Dark || m_scheme == Scheme::Light)
            return m_scheme == Scheme::Dark;
        // With no clear preference, a window darker than its text counts as dark: lightness 40
        // under text of 230 gives the dark theme.
        const QPalette palette = QGuiApplication::palette();
        return palette.window().color().lightness() < palette.windowText().color().lightness();
    }

    void apply()
    {
        KTheme theme{.dark = isDark()};
        // The map runs in order of skin name, and a class that two folders define is taken from
        // the later name.
        for (const QString& folder : std::as_const(m_folders))
            theme.classes.insert(
                readThemeFile(folder + (theme.dark ? "/dark.json" : "/light.json")));
        KDrawHelper::setTheme(std::move(theme));
        emit skinChanged();
    }

    QMap<QString, QString> m_folders;
    Scheme m_scheme = Scheme::NoPreference;
};

} // namespace

KCloudSkinProxy* getUlvexCloudSkinProxy()
{
    // Made at the first call, when the application object must already exist to become its parent.
    // Once the application has deleted it, the pointer reads as null.
    static const QPointer<CloudSkin> skin = new CloudSkin(QCoreApplication::instance());
    return skin;
}

#include "cloud_skin.moc"
