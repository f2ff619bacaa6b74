#include "host/bus/nats/session.h"
#include "tests/host/support/test_server.h"
#include "tests/support/testing.h"

#include <atomic>
#include <thread>

using namespace Bus;
using namespace Testing;

TEST(Session, LetsSubscriptionsGoAmidADelivery)
{
    TestServer server;
    Nats::Session sender(server.address());
    Nats::Session receiver(server.address());
    std::atomic<bool> done = false;
    std::thread flood([&] {
        try {
            while (!done)
                sender.publish("flood", QByteArray(64, 'x'));
        } catch (const Nats::Error&) {
            ADD_FAILURE() << "the flood has stopped";
        }
    });

    for (int round = 0; round < 1000; ++round) {
        // The listener may run after the subscription has gone, so it owns its counter.
        const auto heard = std::make_shared<std::atomic<int>>(0);
        const Nats::SessionSubscription subscription =
            receiver.subscribe("flood", [heard](natsMsg*) { ++*heard; });
        ASSERT_TRUE(waitUntil([&] { return *heard > 0; }));
    }
    done = true;
    flood.join();
}
