/*
 * Puts a shell script named xdg-open first on PATH and reads its log to see what reaches it for a
 * local file and for a web link: one argument each, holding the encoded URL, from a process other
 * than the test itself.
 */
#include "host/app/desktop_opener.h"

#include "tests/support/testing.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

using namespace Testing;

TEST(DesktopOpener, HandsFilesAndLinksToTheDesktopsOpener)
{
    // The opener waits until its caller has gone, so that it is certainly nobody's child.
    QFile opener(writeFile(host().path("bin/xdg-open"),
                           "#!/bin/sh\nsleep 0.2\necho \"$# $1 $PPID\" >> \"$0.log\"\n"));
    // Without the execute bit, a search along PATH would pass over the script.
    opener.setPermissions(opener.permissions() | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(host().path("bin")) + ':' + path);

    {
        const Host::DesktopOpener desktop;
        EXPECT_TRUE(QDesktopServices::openUrl(QUrl::fromLocalFile("/tmp/a b;$(true).odt")));
        EXPECT_TRUE(QDesktopServices::openUrl(QUrl("https://example.org/?q=1&r=2")));
    }
    qputenv("PATH", path);

    const QString log = host().path("bin/xdg-open.log");
    ASSERT_TRUE(waitUntil([&] { return readFile(log).count('\n') == 2; }));
    // The two scripts run independently and may log in either order; sorting puts "1 file:" before
    // "1 https:".
    QStringList lines = QString::fromUtf8(readFile(log)).split('\n', Qt::SkipEmptyParts);
    lines.sort();
    const QString ownId = QString::number(QCoreApplication::applicationPid());
    EXPECT_THAT(lines[0].toStdString(), testing::StartsWith("1 file:///tmp/a%20b;$(true).odt "));
    EXPECT_THAT(lines[1].toStdString(), testing::StartsWith("1 https://example.org/?q=1&r=2 "));
    // The blank in the file name arrives as %20, so what follows the second blank is the parent's
    // id alone.
    for (const QString& line : lines)
        EXPECT_NE(line.section(' ', 2), ownId);
}
