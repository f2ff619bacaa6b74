#include "sdk/os/named_mutex.h"

#include "sdk/runtime/dirs.h"

#include <QDir>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace zvort::os {

namespace {

/// Empty when the host names no lock folder.
QByteArray lockFile(const QString& name)
{
    const QString& folder = dirs::layout().locks;
    return folder.isEmpty() ? QByteArray() : QFile::encodeName(QDir(folder).filePath(name));
}

} // namespace

// The locks belong to the open file and not to the process, so a probe also sees a holder in its
// own process, and closing the probe's descriptor releases nothing.

NamedMutex::NamedMutex(const QString& name)
{
    zvolite::makePath(dirs::layout().locks);
    const int file = open(lockFile(name).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0)
        return;
    struct flock shared = {.l_type = F_RDLCK, .l_whence = SEEK_SET};
    if (fcntl(file, F_OFD_SETLK, &shared) == 0)
        m_file = file;
    else
        close(file);
}

NamedMutex::~NamedMutex()
{
    if (isHeld())
        close(m_file);
}

NamedMutex::Probe NamedMutex::probe(const QString& name)
{
    const int file = open(lockFile(name).constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return errno == ENOENT ? Probe::Missing : Probe::Denied;
    struct flock rival = {.l_type = F_WRLCK, .l_whence = SEEK_SET};
    const bool answered = fcntl(file, F_OFD_GETLK, &rival) == 0;
    close(file);
    if (!answered)
        return Probe::Denied;
    return rival.l_type == F_UNLCK ? Probe::Missing : Probe::Exists;
}

} // namespace zvort::os
