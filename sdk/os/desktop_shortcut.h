#pragma once

#include <QString>

/// Launchers on the user's desktop, written as freedesktop desktop entries.
struct KDesktopShortcut
{
    struct Entry
    {
        QString program;
        QString arguments; ///< Separated by blanks.
        QString workingDir;
        QString icon;
        QString name;
    };

    /// Where the desktop's shortcut of that name lies.
    static QString pathOf(const QString& name);

    /// Replaces a shortcut of the same name.
    static bool createDesktopShortCut(const Entry& entry);

    /// Whether there is a shortcut of that name whose program still exists.
    static bool resolveDesktopShortcut(const QString& name);
};
