#pragma once

#include <QString>

/// Knows where the host's plug-ins are installed; asked from any thread.
class KPluginManager
{
public:
    virtual ~KPluginManager() = default;

    /// The plug-in's folder, or empty when the host does not have it.
    virtual QString getPluginPath(const QString& name, bool mustBeEnabled) const = 0;
};

/// Decides which of the suite's entry points the user gets to see; asked from any thread.
class KEntryControl
{
public:
    virtual ~KEntryControl() = default;
    virtual bool isEntryNeedHide(const QString& entry) const = 0;
};

namespace kentrycontrol {
/// False in a host that has no entry control.
bool isEntryNeedHide(const QString& entry);
} // namespace kentrycontrol
