#include "tests/e2e/support/device.h"
#include "tests/support/testing.h"

#include <QLocalSocket>

#include <csignal>

using namespace Testing;

namespace {

constexpr int startFailed = 2;

/// Holds the host still, as a busy one would be, until it goes out of scope.
struct Frozen
{
    explicit Frozen(const HostProcess& host)
        : processId(host.processId())
    {
        ::kill(processId, SIGSTOP);
    }
    ~Frozen() { ::kill(processId, SIGCONT); }

    const qint64 processId;
};

} // namespace

TEST_F(TwoDevices, ASecondStartThatGaveUpOnABusyHostIsNotCarriedOutLater)
{
    ASSERT_NO_FATAL_FAILURE(openBoth());
    const QString path = writeFile(desk.path("once.txt"), "once");
    {
        const Frozen busy(desk);
        EXPECT_EQ(desk.startAgain({path}), startFailed);
    }

    EXPECT_EQ(desk.startAgain({path}), 0);
    ASSERT_TRUE(laptop.shows("once.txt"));
    desk.submit("after it");
    ASSERT_TRUE(laptop.shows("after it"));
    EXPECT_TRUE(desk.listsOnce({"once.txt", "after it"}));
    EXPECT_TRUE(laptop.listsOnce({"once.txt", "after it"}));
}

// A request that the host reads once it has begun to quit would be lost with it; turned away, the
// second start waits for the home and runs itself.
TEST(SecondStart, IsTurnedAwayByAHostThatIsQuitting)
{
    const TestServer server;
    Device desk(server, "Desk");
    ASSERT_TRUE(desk.open());

    QLocalSocket second;
    QLocalSocket earlier;
    second.connectToServer(desk.instanceSocket());
    earlier.connectToServer(desk.instanceSocket());
    ASSERT_TRUE(second.waitForConnected() && earlier.waitForConnected());
    earlier.write(R"({"kind":0,"files":[],"source":"launcher"})"
                  "\n");
    ASSERT_TRUE(waitUntil([&] { return earlier.canReadLine(); }));
    ASSERT_EQ(earlier.readLine(), "ok\n") << "the host has taken in both callers";

    {
        const Frozen quitting(desk);
        const QString path = writeFile(desk.path("late.txt"), "late");
        second.write(QString(R"({"kind":0,"files":["%1"],"source":"launcher"})"
                             "\n")
                         .arg(path)
                         .toUtf8());
        ASSERT_TRUE(second.waitForBytesWritten());
        ::kill(desk.processId(), SIGTERM);
    }

    ASSERT_TRUE(waitUntil(
        [&] { return second.state() == QLocalSocket::UnconnectedState || second.canReadLine(); }));
    EXPECT_EQ(second.readAll(), "");
    EXPECT_EQ(desk.quit(), 0);
}
