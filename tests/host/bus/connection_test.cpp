/*
 * Connects devices to real servers and checks what the user is told, when the token may travel,
 * and how the machine's local server is shared. Most connection tests go through problemWith(),
 * which makes one attempt and returns the advice it led to. A listener run under another user id
 * stands in for a foreign process on the server's port and records what clients send to it. The
 * local server tests give no address, and then follow the server's process through its pid file.
 */
#include "host/bus/local_server.h"
#include "tests/host/support/bus_device.h"
#include "tests/support/testing.h"

#include <QProcess>
#include <QUrl>

#include <csignal>
#include <unistd.h>

using namespace Bus;
using namespace Testing;
using testing::HasSubstr;

namespace {

/// The line that the user gets for this server; empty when the device gets connected.
std::string problemWith(const ServerAddress& server)
{
    Recorder<QString> problems;
    Connection connection(BusDevice::settings(server, "a"));
    QObject::connect(&connection, &Connection::problem,
                     [&](const QString& advice) { problems.add(advice); });
    connection.start();
    // Returns once the first attempt is decided, so an empty list of problems afterwards means
    // success and not that it is too early to tell.
    connection.waitForFirstAttempt();

    const QString advice = problems.all().value(0);
    // These hold for every caller: advice appears exactly when the device is not online, fits on
    // one line and never repeats the token.
    EXPECT_EQ(connection.isOnline(), advice.isEmpty());
    EXPECT_FALSE(advice.contains('\n') || advice.contains(server.token));
    return advice.toStdString();
}

std::unique_ptr<BusDevice> onLocalServer(const QString& name)
{
    // The empty address is what makes the device use the shared local server under the test's
    // home.
    auto device = std::make_unique<BusDevice>(BusDevice::settings({}, name));
    device->core().start();
    return device;
}

pid_t localServerPid()
{
    // Yields 0 while the file is missing or empty. Callers must rule that out before they signal
    // the process, because kill() with 0 reaches the caller's whole process group.
    return readFile(host().path("server/server.pid")).toInt();
}

/// A listener of another user of this machine, which greets each client as a server does and
/// keeps the first line that the client sends back.
class OtherUsersListener
{
public:
    // Serves one client at a time and gives up on a silent one after five seconds. A client that
    // hangs up without a word still leaves an empty line, so no output at all means that nobody
    // got that far.
    static constexpr char script[] = R"(
import socket, sys
address, port = sys.argv[1], int(sys.argv[2])
server = socket.socket(socket.AF_INET6 if ":" in address else socket.AF_INET)
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind((address, port))
server.listen()
print("listening", flush=True)
while True:
    client, _ = server.accept()
    client.settimeout(5)
    with client:
        client.sendall(b'INFO {"server_id":"other","version":"2.9.10","proto":1,"max_payload":1048576}\r\n')
        try:
            print(client.makefile("rb").readline().decode(errors="replace").strip(), flush=True)
        except OSError:
            pass
)";

    /// Empty when this process may start another as another user.
    static QString whyNoOtherUser()
    {
        QProcess trial;
        startAsOtherUser(trial, {"true"});
        if (trial.waitForFinished() && trial.exitCode() == 0)
            return {};
        // The blank between the two parts keeps the answer from being empty, which would count as
        // success, even if neither has any text.
        return trial.errorString() + ' ' + trial.readAllStandardError();
    }

    OtherUsersListener(const QString& address, int port)
    {
        startAsOtherUser(m_process,
                         {"/usr/bin/python3", "-c", script, address, QString::number(port)});
        // Nobody may connect before the port is bound. The wait also ends if the script dies, for
        // instance because the port is taken, and the check below then shows its error output.
        EXPECT_TRUE(waitUntil([this] {
            return m_process.canReadLine() || m_process.state() == QProcess::NotRunning;
        }));
        EXPECT_EQ(m_process.readLine(), "listening\n") << m_process.readAllStandardError().data();
    }
    ~OtherUsersListener()
    {
        m_process.kill();
        // The port is free again only when the process has gone, and the next listener may want
        // the same one.
        m_process.waitForFinished();
    }
    Q_DISABLE_COPY_MOVE(OtherUsersListener)

    /// What clients have sent so far, a line for each.
    QByteArray heard()
    {
        // With a timeout of zero this takes in whatever has already arrived and stops at the first
        // call that brings nothing new.
        while (m_process.waitForReadyRead(0)) {
        }
        return m_heard += m_process.readAllStandardOutput();
    }

    QByteArray waitToHear(const QByteArray& part)
    {
        // Waiting for the client's line first gives the callers' check for the token a meaning; on
        // output that is still empty it would pass for nothing.
        EXPECT_TRUE(waitUntil([&] { return heard().contains(part); })) << heard().data();
        return m_heard;
    }

private:
    /// As "nobody", who owns no file of the test's.
    static void startAsOtherUser(QProcess& process, const QStringList& command)
    {
        // Clearing the supplementary groups matters too, as the process would otherwise keep those
        // of the user who runs the test.
        process.start("setpriv",
                      QStringList{"--reuid=65534", "--regid=65534", "--clear-groups"} + command);
    }

    QProcess m_process;
    QByteArray m_heard;
};

} // namespace

TEST(Connection, SaysWhatToDoAboutAWrongTokenOrAMissingServer)
{
    TestServer server;
    EXPECT_EQ(problemWith(server.address()), "");
    EXPECT_THAT(problemWith({server.address().url, "wrong"}), HasSubstr("RELVANE_TOKEN"));
    // The server speaks plain NATS here and is addressed as if it offered TLS.
    EXPECT_THAT(problemWith(overTls(server)), HasSubstr("offers no TLS"));
    server.kill();
    EXPECT_THAT(problemWith(server.address()), HasSubstr("Cannot reach"));
}

TEST(Connection, SendsTheTokenInTheClearOnlyToAListenerOfThisUser)
{
    if (const QString reason = OtherUsersListener::whyNoOtherUser(); !reason.isEmpty())
        GTEST_SKIP() << "Cannot start a process as another user: " << reason.toStdString();
    TestServer server;
    // The foreign listener uses the real server's port, so that only the address tells the two
    // apart.
    const int port = QUrl(server.address().url).port();
    const QString& token = server.address().token;
    const auto at = [&](const QString& host) {
        return ServerAddress{QString("nats://%1:%2").arg(host).arg(port), token};
    };
    {
        // This user's server listens on 127.0.0.1 alone, and "localhost" may lead to ::1 first.
        OtherUsersListener other("::1", port);
        EXPECT_EQ(problemWith(at("localhost")), "");
        // The device got online through "localhost" without the listener on ::1 hearing anything
        // from it.
        EXPECT_EQ(other.heard(), "");
        EXPECT_THAT(problemWith(at("[::1]")), HasSubstr("tls://"));
        EXPECT_FALSE(other.waitToHear("CONNECT").contains(token.toUtf8()));
    }

    // Another user takes the port while the server is down.
    server.kill();
    for (const char* address : {"127.0.0.1", "0.0.0.0", "::"}) {
        OtherUsersListener other(address, port);
        EXPECT_THAT(problemWith(server.address()), HasSubstr("tls://")) << address;
        EXPECT_FALSE(other.waitToHear("CONNECT").contains(token.toUtf8())) << address;
    }
}

TEST(Connection, TrustsOnlyAKnownCertificateForTheServersName)
{
    const QString right = makeCertificate("localhost");
    const QString foreign = makeCertificate("elsewhere.test");
    const TestServer server(tlsConfig(right));
    const TestServer impostor(tlsConfig(foreign));

    qputenv("SSL_CERT_FILE", foreign.toUtf8());
    EXPECT_THAT(problemWith(overTls(server)), HasSubstr("Cannot trust"));
    // The impostor's certificate is a known one at this point, so only the name in it,
    // elsewhere.test, can give it away.
    EXPECT_THAT(problemWith(overTls(impostor)), HasSubstr("Cannot trust"));
    // Changed within the same process, so it has to take effect for the next connection without a
    // restart.
    qputenv("SSL_CERT_FILE", right.toUtf8());
    EXPECT_EQ(problemWith(overTls(server)), "");
}

TEST(Connection, ComesUpWhenTheServerDoesAndMeanwhileRefusesAtOnce)
{
    TestServer server;
    server.kill();
    BusDevice device(BusDevice::settings(server.address(), "a"));
    device.core().start();
    // Asking whether the device is online works without a server, whereas the device list fails at
    // once with Offline instead of waiting for a connection.
    EXPECT_EQ(device.ask(Operations::QueryOnline).body, R"({"online":false})");
    EXPECT_EQ(device.ask(Operations::GetDeviceList, R"({"status":0,"ability":0,"app_id":""})").code,
              int(Failure::Offline));

    server.start();
    ASSERT_TRUE(device.waitToSee("a"));
    EXPECT_EQ(device.ask(Operations::QueryOnline).body, R"({"online":true})");
}

TEST(LocalServer, IsSharedAndStopsWithItsLastHost)
{
    auto first = onLocalServer("a");
    auto second = onLocalServer("b");
    ASSERT_TRUE(first->waitToSee("b"));
    const pid_t pid = localServerPid();
    ASSERT_GT(pid, 0);

    constexpr auto others = QFile::ReadGroup | QFile::ReadOther;
    for (const char* secret : {"server/token", "server/server.conf"})
        EXPECT_FALSE(QFile::permissions(host().path(secret)) & others) << secret;
    const QString url = LocalServer::announcedUrl(host().path("server"), pid);
    EXPECT_EQ(QUrl(url).host(), "127.0.0.1");
    EXPECT_THAT(problemWith({url, "wrong"}), HasSubstr("refused the token"));

    // The device that started first leaves first, so the server must not depend on it.
    first.reset();
    ASSERT_TRUE(second->waitToSee("a", false));
    EXPECT_EQ(localServerPid(), pid);
    EXPECT_TRUE(second->core().connection().isOnline());

    second.reset();
    // There is no wait here: by the time the last device is destroyed, the server must have
    // stopped and its announcement be gone.
    EXPECT_EQ(LocalServer::announcedUrl(host().path("server"), pid), "");
}

TEST(LocalServer, IsStartedAgainWhenItDies)
{
    const auto first = onLocalServer("a");
    const auto second = onLocalServer("b");
    ASSERT_TRUE(first->waitToSee("b"));
    const pid_t pid = localServerPid();
    ASSERT_GT(pid, 0);

    // SIGKILL leaves the server no chance to tidy up, so its old pid file may still be there.
    kill(pid, SIGKILL);

    // The file may show the old pid or none for a while; only a different, positive number means a
    // new server.
    ASSERT_TRUE(waitUntil([&] { return localServerPid() > 0 && localServerPid() != pid; }));
    EXPECT_TRUE(first->waitToSee("b"));
}
