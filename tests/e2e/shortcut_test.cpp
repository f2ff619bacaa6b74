/*
 * Lets the desk add its desktop shortcut, then plays the desktop and starts the device from that
 * entry. The entry is read in two layers: valueOf() undoes the escapes that any text in it may
 * have, and commandOf() splits the result by the quoting rules of a command. The command then runs
 * without the terminal's variables, so the device comes online only if the shortcut brings all it
 * needs. The token may show up neither in the entry, nor in the file it starts, nor on the command
 * line.
 */
#include "tests/e2e/support/device.h"
#include "tests/support/testing.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>

using namespace Testing;

namespace {

QString desktopEntry()
{
    const QDir desktop(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    return QString::fromUtf8(readFile(desktop.filePath("Ulvex Relvane.desktop")));
}

/// The value of a key, with the escapes of a desktop entry's texts undone.
QString valueOf(const QString& entry, const QString& key)
{
    // The first line with the key counts, whichever group it is in; without one the value is
    // empty.
    const QRegularExpression line(QString("^%1=(.*)$").arg(key),
                                  QRegularExpression::MultilineOption);
    const QString escaped = line.match(entry).captured(1);
    static const QHash<QChar, QChar> escapes{
        {'s', ' '}, {'n', '\n'}, {'t', '\t'}, {'r', '\r'}, {'\\', '\\'}};
    QString value;
    // The inner ++i steps over the escaped character: a\sb becomes "a b". An escape that is not in
    // the table adds a null character.
    for (int i = 0; i < escaped.size(); ++i)
        value += escaped[i] != '\\' ? escaped[i] : escapes.value(escaped.mid(++i, 1).data()[0]);
    return value;
}

/// The words of an entry's command as a desktop reads them, with no files dropped on it.
QStringList commandOf(const QString& entry)
{
    const QString value = valueOf(entry, "Exec");

    QStringList words;
    QString word;
    bool quoted = false;
    // Kept apart from the word's text, so that "" counts as an empty word while several spaces in
    // a row add none.
    bool inWord = false;
    // For example, "/a b/run" --x=%% %f gives the two words /a b/run and --x=%. A backslash inside
    // quotes is four in the file: valueOf() leaves two, and this loop one.
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (quoted && c == '\\') {
            word += value.mid(++i, 1);
        } else if (!quoted && c == ' ') {
            if (std::exchange(inWord, false))
                words.append(std::exchange(word, {}));
        } else if (c == '%') {
            // The other field codes stand for the files, of which there are none.
            if (value.mid(++i, 1) == "%") {
                word += '%';
                inWord = true;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.append(word);
    return words;
}

/// Ends with the test, however the test ends.
struct ChildProcess : QProcess
{
    // Runs in the child between fork and exec. The kernel then kills it even after a crash, when
    // no destructor runs.
    void setupChildProcess() override { prctl(PR_SET_PDEATHSIG, SIGKILL); }
};

/// What a desktop session has: none of the variables that a start from a terminal was given.
QProcessEnvironment desktopSession()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The test sets SSL_CERT_FILE for itself, and a host that inherited it would connect even if
    // the shortcut had lost the certificate.
    for (const char* name : {"RELVANE_TOKEN", "SSL_CERT_FILE", "SSL_CERT_DIR"})
        environment.remove(name);
    return environment;
}

} // namespace

TEST(DesktopShortcut, StartsThisDeviceOnTheUsersOwnServerWithItsTokenKeptPrivate)
{
    const QString certificate = makeCertificate("localhost");
    const TestServer server(tlsConfig(certificate));
    const Bus::ServerAddress address = overTls(server);
    // As a user types it, relative to where the host is started.
    qputenv("SSL_CERT_FILE", QFile::encodeName(QDir().relativeFilePath(certificate)));
    Device desk(address, "Desk");
    Device laptop(address, "Laptop");

    ASSERT_TRUE(desk.open());
    Device::click(desk.page, "document.querySelector('.title-bar [aria-label=Menu]')");
    desk.choose("Add a desktop shortcut");
    ASSERT_TRUE(desk.check("document.querySelector('.toast')?.textContent === "
                           "'Relvane is now on your desktop.'"));
    EXPECT_EQ(desk.quit(), 0);

    const QString entry = desktopEntry();
    const QStringList command = commandOf(entry);
    ASSERT_FALSE(command.isEmpty()) << qPrintable(entry);
    EXPECT_FALSE(entry.contains(address.token));
    EXPECT_FALSE(readFile(command.first()).contains(address.token.toUtf8()));

    ChildProcess fromDesktop;
    fromDesktop.setProcessEnvironment(desktopSession());
    // Relative paths in the command depend on this directory, so it is taken from the entry as a
    // desktop would.
    fromDesktop.setWorkingDirectory(valueOf(entry, "Path"));
    fromDesktop.setProcessChannelMode(QProcess::MergedChannels);
    fromDesktop.setStandardOutputFile(desk.path("output"), QIODevice::Append);
    fromDesktop.start(command.first(), command.mid(1));
    ASSERT_TRUE(fromDesktop.waitForStarted());

    ASSERT_TRUE(laptop.open());
    // The first desk has quit, so the one device online is the one that the shortcut started.
    EXPECT_TRUE(laptop.sees(1));
    EXPECT_FALSE(readFile(desk.path("output")).contains("relvane-host: "));
    const QByteArray commandLine =
        readFile(QString("/proc/%1/cmdline").arg(fromDesktop.processId()));
    // The command line of a process that has gone reads as empty, and the next check would then
    // pass without proving anything.
    EXPECT_FALSE(commandLine.isEmpty());
    EXPECT_FALSE(commandLine.contains(address.token.toUtf8()));

    fromDesktop.terminate();
    EXPECT_TRUE(waitUntil([&] { return fromDesktop.state() == QProcess::NotRunning; }));
    EXPECT_EQ(fromDesktop.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(fromDesktop.exitCode(), 0);

    EXPECT_FALSE(QFile::permissions(desk.path("server-token"))
                 & (QFile::ReadGroup | QFile::ReadOther));
}
