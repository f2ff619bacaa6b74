#include "sdk/runtime/poster.h"

#include "tests/support/testing.h"

#include <QThread>

#include <thread>

using namespace Testing;

TEST(Poster, RunsWorkOnTheOwnersThread)
{
    QObject owner;
    const zvort::Poster poster(&owner);
    QThread* ranOn = nullptr;

    runOffThread([&] { EXPECT_TRUE(poster.post([&] { ranOn = QThread::currentThread(); })); });

    ASSERT_TRUE(waitUntil([&] { return ranOn; }));
    EXPECT_EQ(ranOn, owner.thread());
}

TEST(Poster, DropsWorkOfAnOwnerThatGoesWhileItIsPosted)
{
    for (int round = 0; round < 200; ++round) {
        auto owner = std::make_unique<QObject>();
        const zvort::Poster poster(owner.get());
        std::atomic<bool> posting = false;
        std::thread sender([&] {
            for (int i = 0; i < 1000 && poster.post([] { ADD_FAILURE() << "ran too late"; }); ++i)
                posting = true;
        });
        while (!posting)
            std::this_thread::yield();

        owner.reset();
        sender.join();
        drainEvents();
        EXPECT_FALSE(poster.isAlive());
    }
}
