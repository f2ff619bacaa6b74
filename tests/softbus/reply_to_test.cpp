#include "softbus/reply_to.h"

#include "tests/support/testing.h"

#include <thread>

using namespace Testing;
using SoftBus::replyTo;
using testing::ElementsAre;

TEST(ReplyTo, RunsOnTheOwnersThreadAndAtOnceWhenAlreadyThere)
{
    QObject owner;
    QList<int> got;
    const auto note = [&](int, int value) { got.append(value); };

    std::thread([callback = replyTo(&owner, note)] { callback(0, 1); }).join();
    replyTo(&owner, note, SoftBus::Delivery::Queued)(0, 2);
    replyTo(&owner, note)(0, 3);
    drainEvents();
    EXPECT_THAT(got, ElementsAre(3, 1, 2));
}

TEST(ReplyTo, FinishedHandlerMissesEvenTheRepliesAlreadyQueued)
{
    QObject owner;
    int calls = 0;
    const auto callback = replyTo(&owner, [&](int, bool) {
        ++calls;
        return CobLifeState::Dead;
    });
    std::thread([&] {
        callback(0, true);
        callback(0, true);
    }).join();
    drainEvents();
    EXPECT_EQ(calls, 1);
}

TEST(ReplyTo, OwnerMayDieWhileRepliesPourIn)
{
    for (int round = 0; round < 50; ++round) {
        auto owner = std::make_unique<QObject>();
        std::atomic<bool> started = false;
        std::thread transport(
            [&, callback = replyTo(owner.get(), [](int, bool) { ADD_FAILURE(); })] {
                while (callback(0, true) == CobLifeState::Alive) {
                    started = true;
                    started.notify_one();
                    std::this_thread::yield();
                }
            });
        started.wait(false);
        owner.reset();
        transport.join();
        drainEvents();
    }
}
