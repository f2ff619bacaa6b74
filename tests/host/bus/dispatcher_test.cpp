/*
 * Sends requests, raw texts and notifications through the dispatcher of one device and checks who
 * hears what, under which task id and on which thread. Routed handlers belong to a QObject of the
 * fixture, so a request waits until the test's event loop turns. Failures and notifications come
 * back through callbacks, which may run on another thread.
 */
#include "host/bus/nats/handles.h"
#include "tests/host/support/bus_device.h"
#include "tests/support/testing.h"

using namespace Bus;
using namespace Testing;
using testing::ElementsAre;

namespace {

constexpr Operation probe{42, 1};

/// The service lives on the test's thread, so its handlers run when the test says so.
struct DispatcherTest : testing::Test
{
    BusDevice device{BusDevice::settings({}, "a")};
    Dispatcher& dispatcher = device.core().dispatcher();
    QObject service;
};

} // namespace

TEST_F(DispatcherTest, AnswersCarryAFreshTaskIdUnlessTheRouteContinuesTheTask)
{
    const auto echo = [](const Request& request) { request.finish(request.body()); };
    dispatcher.route(probe, &service, echo);
    const Answer first = device.ask(probe, "x", 7);
    EXPECT_EQ(first.body, "x");
    EXPECT_EQ(first.operation, probe);
    EXPECT_GT(first.taskId, 7);

    // Routing the same operation again replaces the first route, as the next answer shows by
    // keeping the caller's 7.
    dispatcher.route(probe, &service, echo, Dispatcher::TaskId::Continued);
    EXPECT_EQ(device.ask(probe, {}, 7).taskId, 7);
    // Without a task id from the caller there is nothing to continue, so even this route hands out
    // a fresh and higher one.
    EXPECT_GT(device.ask(probe).taskId, first.taskId);
}

TEST_F(DispatcherTest, WhatCannotBeDoneFailsAndNeverOnTheCallersThread)
{
    dispatcher.route(probe, &service,
                     [](const Request&) { throw Nats::Error(NATS_TIMEOUT, "probing"); });
    EXPECT_EQ(device.ask(probe).code, int(Failure::ServerError));

    // The first text is no JSON at all; the second is well formed but names ability 2, while only
    // ability 1 has a route.
    const std::pair<const char*, Failure> cases[] = {
        {"rubbish", Failure::BadRequest},
        {R"({"operation":{"type":42,"ability":2},"body":""})", Failure::Unsupported},
    };
    for (const auto& [text, failure] : cases) {
        // Shared, because the callback runs on another thread and may still come after a failed
        // wait has ended the test. 0 means that no answer has come yet.
        const auto code = std::make_shared<std::atomic<int>>(0);
        dispatcher.send(text, [code](int given, const std::string&) {
            EXPECT_NE(QThread::currentThread(), qApp->thread());
            *code = given;
            return CobLifeState::Dead;
        });
        ASSERT_TRUE(waitUntil([&] { return *code != 0; }));
        EXPECT_EQ(*code, int(failure));
    }
}

TEST_F(DispatcherTest, NothingFollowsTheLastAnswerADeadCallbackOrTheEnd)
{
    QList<Request> requests;
    dispatcher.route(probe, &service, [&](const Request& request) { requests.append(request); });
    const auto finished = device.send(probe);
    const auto cutOff = device.send(probe);
    const auto listener = device.listen(probe);
    int heardOnce = 0;
    dispatcher.listen(R"({"type":42,"ability":1})", [&](int, const std::string&) {
        ++heardOnce;
        return CobLifeState::Dead;
    });
    // Puts both requests into the list in the order of sending: [0] belongs to finished, [1] to
    // cutOff.
    drainEvents();

    requests[0].update("1");
    requests[0].finish("2");
    requests[0].update("3");
    dispatcher.notify(probe, "1");
    dispatcher.notify(probe, "2");
    dispatcher.notify({42, 2}, "another");
    dispatcher.dropClients();
    // Finishing a request whose client has been dropped is allowed and reaches nobody, so cutOff
    // stays empty.
    requests[1].finish();
    dispatcher.notify(probe, "3");

    const auto bodies = ElementsAre(testing::Field(&Answer::body, QString("1")),
                                    testing::Field(&Answer::body, QString("2")));
    EXPECT_THAT(finished->all(), bodies);
    EXPECT_THAT(listener->all(), bodies);
    EXPECT_EQ(heardOnce, 1);
    EXPECT_EQ(cutOff->size(), 0);
}
