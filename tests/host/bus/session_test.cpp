/*
 * Puts a session under strain from several threads and checks how it treats a stream that exists
 * already. The first two tests let subscriptions and connections end in the middle of traffic,
 * where a wrong order of teardown would show as a crash or a hang. The third changes the duplicate
 * window of a stream and reads it back from the server.
 */
#include "host/bus/nats/session.h"
#include "tests/host/support/test_server.h"
#include "tests/support/testing.h"

#include <atomic>
#include <thread>
#include <vector>

using namespace Bus;
using namespace Testing;

TEST(Session, LetsSubscriptionsGoAmidADelivery)
{
    TestServer server;
    Nats::Session sender(server.address());
    Nats::Session receiver(server.address());
    std::atomic<bool> done = false;
    // Keeps messages coming while the main thread subscribes and lets go. The exception is caught
    // inside the thread, since one that left it would terminate the whole program.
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
        // Ends with each round, right after the first message was heard, when more are likely to
        // be on their way.
        const Nats::SessionSubscription subscription =
            receiver.subscribe("flood", [heard](natsMsg*) { ++*heard; });
        ASSERT_TRUE(waitUntil([&] { return *heard > 0; }));
    }
    done = true;
    flood.join();
}

TEST(Session, ClosesWhileOtherThreadsWaitForAnswers)
{
    TestServer server;
    Nats::Session responder(server.address());
    // Large answers keep the reading thread busy with each for a while.
    const QByteArray answer(256 * 1024, 'a');
    const Nats::SessionSubscription answers =
        responder.subscribe("ask", [&responder, answer](natsMsg* question) {
            try {
                responder.publish(natsMsg_GetReply(question), answer);
            } catch (const Nats::Error&) {
                ADD_FAILURE() << "the responder has lost its connection";
            }
        });
    // Makes sure that the server knows the subscription before the first question; otherwise a
    // request could fail for want of a responder and end its asker early.
    responder.flush();

    constexpr int askers = 4;
    for (int round = 0; round < 20; ++round) {
        Nats::Session session(server.address());
        std::atomic<int> answered = 0;
        std::vector<std::thread> threads;
        for (int asker = 0; asker < askers; ++asker) {
            threads.emplace_back([&] {
                // Asks until a request fails, which is what the closing of the session brings
                // about. The timeout of 10,000 ms bounds the wait should the closing not wake the
                // asker.
                for (natsStatus status = NATS_OK; status == NATS_OK;) {
                    Nats::Message reply;
                    status = natsConnection_RequestString(Nats::out(reply), session.connection(),
                                                          "ask", "?", 10000);
                    answered += status == NATS_OK;
                }
            });
        }
        // With four askers, a fifth answer means that at least one of them is past its first
        // request. The result is checked after the joins, because leaving the scope with running
        // threads would terminate the program.
        const bool answering = waitUntil([&] { return answered > askers; });

        // The reading thread is amid handing answers over as the connection ends.
        session.closeOnceAnswered();
        for (std::thread& thread : threads)
            thread.join();
        ASSERT_TRUE(answering);
        EXPECT_TRUE(session.isClosed());
    }
}

TEST(Session, WidensTheDuplicateWindowOfAnEarlierStreamAndKeepsItsMessages)
{
    using namespace std::chrono;
    TestServer server;
    Nats::Session session(server.address());
    const char* subject = "texts";
    jsStreamConfig config;
    jsStreamConfig_Init(&config);
    config.Name = "TEXTS";
    config.Subjects = &subject;
    config.SubjectsLen = 1;
    // Asks the server for the window and the number of messages, so the checks do not rest on the
    // local config.
    const auto windowOf = [&] {
        Nats::StreamInfo info;
        Nats::check(
            js_GetStreamInfo(Nats::out(info), session.jetStream(), "TEXTS", nullptr, nullptr),
            "reading");
        return std::pair(nanoseconds(info->Config->Duplicates), info->State.Msgs);
    };

    // An earlier version left the server's window.
    session.ensureStream(config);
    Nats::check(js_Publish(nullptr, session.jetStream(), subject, "hi", 2, nullptr, nullptr),
                "storing");
    // Two minutes is the window a NATS server sets when the config names none.
    ASSERT_EQ(windowOf(), std::pair(nanoseconds(minutes(2)), uint64_t(1)));

    // The order matters: 24 hours widens the two minutes, then 1 hour and 0 must leave the 24
    // hours alone. The one stored message has to survive each step.
    for (const auto& [asked, expected] :
         {std::pair(hours(24), hours(24)), std::pair(hours(1), hours(24)),
          std::pair(hours(0), hours(24))}) {
        config.Duplicates = nanoseconds(asked).count();
        session.ensureStream(config);
        EXPECT_EQ(windowOf(), std::pair(nanoseconds(expected), uint64_t(1))) << asked.count();
    }
}
