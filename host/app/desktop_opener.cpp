#include "host/app/desktop_opener.h"

#include <QDesktopServices>
#include <QUrl>

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace Host {

namespace {

const QStringList schemes{"file", "http", "https"};

} // namespace

DesktopOpener::DesktopOpener()
{
    for (const QString& scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

DesktopOpener::~DesktopOpener()
{
    for (const QString& scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void DesktopOpener::open(const QUrl& url) const
{
    // setsid lets the program go in a session of its own and ends at once, so that the program
    // outlives the host and is nobody's child here.
    QByteArray address = url.toEncoded();
    char setsid[] = "setsid";
    char fork[] = "--fork";
    char opener[] = "xdg-open";
    char* argv[] = {setsid, fork, opener, address.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, setsid, nullptr, nullptr, argv, environ) != 0)
        return;
    // A signal whose handler asks for no restart would end the wait early, and leave a zombie.
    while (waitpid(child, nullptr, 0) == -1 && errno == EINTR) {
    }
}

} // namespace Host
