#pragma once

#include <QStringList>

/// Hands files and programs to the desktop, never through a shell; callable from any thread.
namespace zvort::ksafe {

struct KProcess
{
    /// True for a regular file that the desktop would show, not run: no program, script,
    /// installer or launcher.
    static bool checkLocalFileSafe(const QString& path);

    static bool StartDetach(const QString& program, const QStringList& arguments,
                            const QString& workingDir);
};

/// Opens the folder that holds the file. With `select`, the file is selected in it where the
/// desktop's file manager can do that.
void exploreTo(const QString& path, bool select);

} // namespace zvort::ksafe
