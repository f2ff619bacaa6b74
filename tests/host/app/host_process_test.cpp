/*
 * Runs the real host program as a child process and watches it only from outside: by its exit
 * code, its standard error, its X windows, the files in its home and its presence on the bus. Each
 * test starts a process, waits until its window shows, then acts on it with a signal, a key press,
 * a second start or a change to the server. Environment variables set in the test reach the child
 * only if they are set before it starts.
 */
#include "sdk/app/named_flags.h"
#include "sdk/os/named_mutex.h"
#include "tests/host/support/bus_device.h"
#include "tests/support/desktop.h"
#include "tests/support/testing.h"

#include <QDirIterator>

#include <csignal>

using namespace Testing;
using testing::HasSubstr;

namespace {

/// A relvane-host on the test's display. Its home is the test's, whose flags the test can probe.
class HostProcess : public QProcess
{
public:
    explicit HostProcess(const QStringList& arguments,
                         const QString& program = builtPath("bin/relvane-host"))
    {
        // The fixed home comes first, so each process of a test shares one device identity, log
        // and launcher.
        start(program, QStringList{"--home", host().path("")} + arguments);
        waitForStarted();
    }

    ~HostProcess() override
    {
        // Asks for an orderly end even when an assertion left the test early; after a normal exit
        // both calls have nothing left to do.
        terminate();
        waitForFinished();
    }

    /// -1 for a crash, and for a host that does not end.
    int waitForExit()
    {
        const bool ended = waitUntil([this] { return state() == NotRunning; }, patience);
        return ended && exitStatus() == NormalExit ? exitCode() : -1;
    }

    /// Waits for so many windows, not counting the panel's shadow, which has no name.
    [[nodiscard]] bool waitForWindows(int count)
    {
        // The count must match exactly, so this also waits for windows to close. Each try replaces
        // m_windows, which is why window() speaks for the latest wait only.
        const auto areThere = [&] {
            m_windows = xdotool({"search", "--all", "--onlyvisible", "--pid",
                                 QString::number(processId()), "--name", "."})
                            .split('\n', Qt::SkipEmptyParts);
            return m_windows.size() == count;
        };
        return waitUntil(areThere, patience);
    }

    /// The X id of a window that the last wait found.
    QString window() const { return m_windows.value(0); }

    /// What it has printed under its own name.
    std::string complaints()
    {
        // Reading drains the pipe, so the text gathers in m_errors; complaints() and errors() can
        // then be called repeatedly and in any order without losing a line.
        m_errors += readAllStandardError();
        return m_errors.split('\n').filter("relvane-host: ").join('\n').toStdString();
    }

    std::string errors() { return (m_errors += readAllStandardError()).toStdString(); }

private:
    static constexpr std::chrono::seconds patience{60};
    QStringList m_windows;
    QString m_errors;
};

bool isOffline()
{
    using zvort::os::NamedMutex;
    return NamedMutex::probe(zvort::flags::networkOffline) == NamedMutex::Probe::Exists;
}

QStringList on(const TestServer& server)
{
    // The child inherits the token through the environment, which leaves only the URL on its
    // command line.
    qputenv("RELVANE_TOKEN", server.address().token.toUtf8());
    return {"--server", server.address().url};
}

} // namespace

TEST(HostProcess, HelpsAndComplainsWithoutADisplay)
{
    // Both variables go, since Qt could otherwise still pick a platform for the child without an X
    // display.
    qunsetenv("DISPLAY");
    qunsetenv("QT_QPA_PLATFORM");
    HostProcess help({"--help"});
    EXPECT_EQ(help.waitForExit(), 0);
    EXPECT_TRUE(help.readAllStandardOutput().contains("--device-name"));

    HostProcess blind({});
    EXPECT_EQ(blind.waitForExit(), 2);
    // MatchesRegex compares the whole text, so the single line break at the end allows exactly one
    // line of output.
    EXPECT_THAT(blind.errors(), testing::MatchesRegex("relvane-host: [^\n]*no display[^\n]*\n"));
}

TEST(HostProcess, QuitsCleanlyOnASignalAndKeepsItsIdentity)
{
    const TestServer server;
    BusDevice peer(server, "peer");
    QString deviceId;
    // The rounds cover both transports and both signals. The device id is read in the first round
    // only, so the second passes only if the new process appears under the same id.
    for (const auto& [transport, signal] : {std::pair("core", SIGINT), std::pair("ipc", SIGTERM)}) {
        HostProcess process(on(server) << "--user=u1"
                                       << "--transport" << transport);
        ASSERT_TRUE(process.waitForWindows(1)) << process.errors();
        if (deviceId.isEmpty())
            deviceId = readFile(host().path("device-id")).trimmed();
        ASSERT_TRUE(peer.waitToSee(deviceId));

        kill(pid_t(process.processId()), signal);

        EXPECT_EQ(process.waitForExit(), 0) << process.errors();
        EXPECT_EQ(process.complaints(), "");
        // The device has to be gone before the next round; otherwise the peer could take the old
        // process's presence for the new one's.
        EXPECT_TRUE(peer.waitToSee(deviceId, false));
    }

    const QByteArray log = readFile(host().path("logs/relvane.log"));
    // The line break matters: without it, the entry for KCommunicatorIpc would satisfy this check
    // as well.
    EXPECT_TRUE(log.contains("create Business::KCommunicator\n"));
    EXPECT_TRUE(log.contains("create Business::KCommunicatorIpc\n"));
    // Only the launcher's copy, which is the user's alone.
    QStringList holders;
    // Searches the whole home, subdirectories included, so a token that slips into a log or a
    // settings file also shows up in the list.
    for (QDirIterator files(host().path(""), QDir::Files, QDirIterator::Subdirectories);
         files.hasNext();) {
        if (const QString file = files.next();
            readFile(file).contains(server.address().token.toUtf8()))
            holders.append(file);
    }
    EXPECT_EQ(holders, QStringList{host().path("server-token")});
    EXPECT_FALSE(QFile::permissions(host().path("server-token"))
                 & (QFile::ReadGroup | QFile::ReadOther));
}

TEST(HostProcess, TakesOverASecondStartAndQuitsWithItsLastWindow)
{
    HostProcess process({"--device-name", "Ann's PC"});
    ASSERT_TRUE(process.waitForWindows(1)) << process.errors();
    const QString panel = process.window();

    // The second start goes through the launcher in the first one's home. It ends with 0 while the
    // running process, whose windows alone are counted, gains the feedback window.
    HostProcess feedback({"/solvarin", "plugin://pageBrowser?Lw==", "/:showtofront"},
                         host().path("launcher"));
    EXPECT_EQ(feedback.waitForExit(), 0) << feedback.errors();
    ASSERT_TRUE(process.waitForWindows(2));

    const auto close = [](const QString& window) {
        xdotool({"windowactivate", "--sync", window, "key", "alt+F4"});
    };
    close(panel);
    // Besides waiting for the panel to go, this refreshes the list, so that window() below names
    // the window that is left.
    ASSERT_TRUE(process.waitForWindows(1));
    close(process.window());
    EXPECT_EQ(process.waitForExit(), 0) << process.errors();
}

TEST(HostProcess, SharingOpensTheSendPanelAloneAndASignalEndsItToo)
{
    HostProcess process({"--share", writeFile(host().path("a.bin"), "bytes")});
    ASSERT_TRUE(process.waitForWindows(1)) << process.errors();
    EXPECT_TRUE(waitUntil(
        [] { return readFile(host().path("logs/relvane.log")).contains("fileName:a.bin"); }));

    process.terminate();

    EXPECT_EQ(process.waitForExit(), 0) << process.errors();
}

TEST(HostProcess, TheOfflineFlagFollowsTheServer)
{
    TestServer server;
    // Starting and then killing the server yields a valid address at which nothing listens.
    server.kill();
    HostProcess process(on(server));
    ASSERT_TRUE(process.waitForWindows(1)) << process.errors();
    EXPECT_TRUE(isOffline());
    EXPECT_TRUE(waitUntil([&] { return !process.complaints().empty(); }));
    EXPECT_THAT(process.complaints(), HasSubstr("Cannot reach the server"));

    server.start();
    EXPECT_TRUE(waitUntil([] { return !isOffline(); }));
    // Complaints are joined by line breaks, so finding none means that there is still just the
    // one, however many attempts failed before the server came up.
    EXPECT_EQ(process.complaints().find('\n'), std::string::npos);
    server.kill();
    EXPECT_TRUE(waitUntil(isOffline));
}
