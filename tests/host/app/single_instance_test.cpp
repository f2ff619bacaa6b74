#include "host/app/single_instance.h"

#include "host/app/home.h"
#include "tests/support/testing.h"

#include <atomic>
#include <thread>

using namespace Testing;

namespace {

Host::LaunchRequest sending(const QString& file)
{
    Host::LaunchRequest request;
    request.files = QStringList(file);
    return request;
}

/// A second start of the program on the same home. It runs on a thread of its own, as it would
/// in a process of its own, and blocks there as the program's start does.
struct SecondStart
{
    explicit SecondStart(const Host::Home& home)
        : thread([this, &home] { claimed = Host::SingleInstance(home).claimOrHandOver(request); })
    {
    }
    ~SecondStart() { thread.join(); }

    const Host::LaunchRequest request = sending("/docs/second.txt");
    std::atomic<std::optional<bool>> claimed;
    std::thread thread;
};

} // namespace

TEST(SingleInstance, ARunningHostTakesASecondStartUntilItQuitsThenLetsItTakeOver)
{
    const Host::Home home(host().path("device"));
    auto first = std::make_unique<Host::SingleInstance>(home);
    ASSERT_TRUE(first->claimOrHandOver({}));
    QStringList taken;
    QObject::connect(first.get(), &Host::SingleInstance::requested,
                     [&](const Host::LaunchRequest& request) { taken += request.files; });

    {
        const SecondStart second(home);
        ASSERT_TRUE(waitUntil([&] { return second.claimed.load().has_value(); }));
        EXPECT_EQ(second.claimed.load(), false);
    }
    EXPECT_EQ(taken, QStringList{"/docs/second.txt"});

    // A request that this host took on while quitting would go down with it.
    first->refuse();
    const SecondStart third(home);
    EXPECT_FALSE(waitUntil([&] { return third.claimed.load().has_value() || taken.size() > 1; },
                           std::chrono::milliseconds(500)));
    first.reset();
    ASSERT_TRUE(waitUntil([&] { return third.claimed.load().has_value(); }));
    EXPECT_EQ(third.claimed.load(), true);
    EXPECT_EQ(taken, QStringList{"/docs/second.txt"});
}
