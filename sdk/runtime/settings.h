#pragma once

#include <QSettings>

namespace zvort {

/// The settings of the suite's plug-ins, one group for each.
class KPluginsSettings : public QSettings
{
public:
    explicit KPluginsSettings(Scope scope);
};

/// The settings that the suite's cloud components share.
class KUlvexCloudSettings : public QSettings
{
public:
    explicit KUlvexCloudSettings(Scope scope);
};

} // namespace zvort
