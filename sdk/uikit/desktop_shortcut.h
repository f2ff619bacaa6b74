#pragma once

#include <QString>

/// Shortcuts on the user's desktop, as freedesktop.org desktop entries.
namespace KDesktopShortcut {

struct Shortcut
{
    QString program;
    QString arguments; ///< Separated by blanks. Files dropped on the shortcut follow them.
    QString workingDir;
    QString icon;
    QString name;
    QString path; ///< Of the shortcut's file, whose suffix becomes ".desktop".
};

/// Replaces a shortcut that is there already.
bool createDesktopShortCut(const Shortcut& shortcut);

/// Whether the desktop has a shortcut of that name whose program still exists.
bool resolveDesktopShortcut(const QString& name);

} // namespace KDesktopShortcut
