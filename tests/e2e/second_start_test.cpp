#include "tests/e2e/support/device.h"
#include "tests/support/testing.h"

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
        // The signal takes a moment to reach a process that runs elsewhere.
        const QString stat = QString("/proc/%1/stat").arg(processId);
        EXPECT_TRUE(waitUntil([&] { return readFile(stat).split(' ').value(2) == "T"; }));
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
