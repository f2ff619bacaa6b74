#pragma once

#include "sdk/runtime/dirs.h"

#include <QDir>

namespace Host {

/// The folders of one device.
class Home
{
public:
    /// Makes the folder if need be; without one, the XDG folders are used. Throws a StartError.
    explicit Home(const QString& folder);

    QString path(const QString& name = {}) const { return m_folder.filePath(name); }
    QString userDir(const QString& user) const { return path("users/" + user); }
    zvort::dirs::Layout layout() const;

    /// Made on the first call for this home. Throws a StartError.
    QString deviceId() const;

    /// Writes the script that the module knows as the suite's launcher. It adds the arguments to
    /// its own, so that a desktop shortcut starts this device and no other, as it was started:
    /// with the server's token, and trusting the certificates that this start trusts. The token
    /// is kept in a file that only the user can read, and never appears on a command line.
    void writeLauncher(const QStringList& arguments, const QString& token) const;

    /// Where the local server keeps its state, which is the same for every home.
    static QString localServerDir();

private:
    const bool m_isDefault;
    const QDir m_folder;
};

/// The words as a POSIX shell would need them typed.
QString shellCommand(const QStringList& words);

} // namespace Host
