#include "host/bus/local_server.h"
#include "tests/host/support/bus_device.h"
#include "tests/support/testing.h"

#include <QUrl>

#include <csignal>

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
    connection.waitForFirstAttempt();

    const QString advice = problems.all().value(0);
    EXPECT_EQ(connection.isOnline(), advice.isEmpty());
    EXPECT_FALSE(advice.contains('\n') || advice.contains(server.token));
    return advice.toStdString();
}

std::unique_ptr<BusDevice> onLocalServer(const QString& name)
{
    auto device = std::make_unique<BusDevice>(BusDevice::settings({}, name));
    device->core().start();
    return device;
}

pid_t localServerPid()
{
    return readFile(host().path("server/server.pid")).toInt();
}

} // namespace

TEST(Connection, SaysWhatToDoAboutAWrongTokenOrAMissingServer)
{
    TestServer server;
    EXPECT_EQ(problemWith(server.address()), "");
    EXPECT_THAT(problemWith({server.address().url, "wrong"}), HasSubstr("RELVANE_TOKEN"));
    EXPECT_THAT(problemWith(overTls(server)), HasSubstr("offers no TLS"));
    server.kill();
    EXPECT_THAT(problemWith(server.address()), HasSubstr("Cannot reach"));
}

TEST(Connection, TrustsOnlyAKnownCertificateForTheServersName)
{
    const QString right = makeCertificate("localhost");
    const QString foreign = makeCertificate("elsewhere.test");
    const TestServer server(tlsConfig(right));
    const TestServer impostor(tlsConfig(foreign));

    qputenv("SSL_CERT_FILE", foreign.toUtf8());
    EXPECT_THAT(problemWith(overTls(server)), HasSubstr("Cannot trust"));
    EXPECT_THAT(problemWith(overTls(impostor)), HasSubstr("Cannot trust"));
    qputenv("SSL_CERT_FILE", right.toUtf8());
    EXPECT_EQ(problemWith(overTls(server)), "");
}

TEST(Connection, ComesUpWhenTheServerDoesAndMeanwhileRefusesAtOnce)
{
    TestServer server;
    server.kill();
    BusDevice device(BusDevice::settings(server.address(), "a"));
    device.core().start();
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

    first.reset();
    ASSERT_TRUE(second->waitToSee("a", false));
    EXPECT_EQ(localServerPid(), pid);
    EXPECT_TRUE(second->core().connection().isOnline());

    second.reset();
    EXPECT_EQ(LocalServer::announcedUrl(host().path("server"), pid), "");
}

TEST(LocalServer, IsStartedAgainWhenItDies)
{
    const auto first = onLocalServer("a");
    const auto second = onLocalServer("b");
    ASSERT_TRUE(first->waitToSee("b"));
    const pid_t pid = localServerPid();
    ASSERT_GT(pid, 0);

    kill(pid, SIGKILL);

    ASSERT_TRUE(waitUntil([&] { return localServerPid() > 0 && localServerPid() != pid; }));
    EXPECT_TRUE(first->waitToSee("b"));
}
