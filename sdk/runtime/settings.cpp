#include "sdk/runtime/settings.h"

#include "sdk/runtime/dirs.h"

#include <QDir>
#include <QStandardPaths>

namespace zvort {

namespace {

QString settingsFile(QSettings::Scope scope, const QString& name)
{
    Q_ASSERT_X(scope == QSettings::UserScope, "settings", "the suite has user settings only");
    Q_UNUSED(scope)
    const QString& folder = dirs::layout().settings;
    return QDir(folder.isEmpty()
                    ? QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                    : folder)
        .filePath(name);
}

} // namespace

KPluginsSettings::KPluginsSettings(Scope scope)
    : QSettings(settingsFile(scope, "plugins.ini"), IniFormat)
{
}

KUlvexCloudSettings::KUlvexCloudSettings(Scope scope)
    : QSettings(settingsFile(scope, "cloud.ini"), IniFormat)
{
}

} // namespace zvort
