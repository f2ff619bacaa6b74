#include "softbus/core_communicator.h"
#include "tests/softbus/heard.h"

#include <QThread>

#include <thread>

using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

struct Transports : BusTest
{
    Heard heard;
};
RUN_OVER_BOTH_TRANSPORTS(Transports);

TEST_P(Transports, ChoiceFollowsWhetherTheCoreIsLoaded)
{
    std::atomic<QThread*> thread = nullptr;
    bus.answer(Operations::QueryOnline, "{}");
    proxy().isDeviceOnline([&](int, bool) { thread = QThread::currentThread(); });
    bus.flush();

    const bool isIpc = GetParam() == Transport::Ipc;
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(thread == QThread::currentThread(), isIpc);
    EXPECT_TRUE(host().log.contains("create Business::KCommunicator"));
    EXPECT_EQ(host().log.contains("create Business::KCommunicatorIpc"), isIpc);
}

TEST_P(Transports, RepliesComeUntilDoneOrDeclined)
{
    proxy().send({.operation = Operations::SendFile}, heard.callback(CobLifeState::Alive, "a"));
    proxy().send({.operation = Operations::SendFile}, heard.callback(CobLifeState::Dead, "b"));
    proxy().send({.operation = Operations::SendFile}, heard.callback(CobLifeState(2), "c"));
    const QList<BusRequest> requests = bus.requests.all();
    for (const BusRequest& request : requests) {
        request.progress("één");
        request.reply("two");
        request.progress("late");
    }
    bus.flush();
    EXPECT_THAT(heard.all(), ElementsAre("a0 één", "a0 two", "b0 één", "c0 één", "c0 two"));
}

TEST_P(Transports, RequestsFromManyThreadsAreEachAnsweredOnce)
{
    bus.handle(Operations::PullRange,
               [](const BusRequest& request) { request.reply(request.body); });
    proxy();
    std::atomic<int> matched = 0;
    const auto sendMany = [&](int first) {
        for (int i = first; i < first + 100; ++i) {
            const QString body = QString::number(i);
            proxy().send({.operation = Operations::PullRange, .body = body},
                         [&, body](int, const CommunicationContent& reply) {
                             matched += reply.body == body;
                             return CobLifeState::Dead;
                         });
        }
    };
    const std::jthread first(sendMany, 0), second(sendMany, 100), third(sendMany, 200);
    EXPECT_TRUE(waitUntil([&] { return matched == 300; }));
}

TEST(CoreTransport, MissingEntryPointFailsAtOnce)
{
    Heard heard;
    SoftBus::Business::KCommunicator transport;
    EXPECT_EQ(transport.send({}, heard.callback()), 0);
    EXPECT_EQ(transport.listenMessage({}, heard.callback()), 0);
    EXPECT_THAT(heard.all(), ElementsAre("1 ", "1 "));
}

struct IpcTransport : testing::Test
{
    CloudCall send()
    {
        EXPECT_EQ(proxy().send({.operation = Operations::PullRange, .body = "b"}, heard.callback()),
                  0);
        return host().cloud.calls.all().last();
    }

    static void broadcast(const QByteArray& event)
    {
        host().cloud.broadcast("force=true&act=broadcast&SoftBusEvent=" + event.toBase64());
    }

    Heard heard;
};

TEST_F(IpcTransport, SpeaksTheHostsForms)
{
    const CloudCall call = send();
    EXPECT_EQ(call.method, "requestSoftBusCommunicator");
    EXPECT_EQ(call.args["__method__"], "send");
    EXPECT_EQ(
        call.args["content"],
        R"({"body":"b","channelType":0,"done":false,"operation":{"ability":15,"type":1},"taskId":-1})");
    call.reply({{"__return__", "7"}});

    proxy().listenMessage({1, 3}, heard.callback());
    const CloudCall listen = host().cloud.calls.all().last();
    EXPECT_EQ(listen.args["__method__"], "listenMessage");
    EXPECT_EQ(listen.args["operation"], R"({"ability":3,"type":1})");
    listen.reply();
    drainEvents();

    broadcast(
        R"({"__method__":"send","__return__":"{\"taskId\":7,\"operation\":{},\"body\":\"r\"}"})");
    broadcast(
        R"({"__method__":"send","__return__":"{\"taskId\":8,\"operation\":{},\"body\":\"other\"}"})");
    broadcast(
        R"({"__method__":"send","__code__":9,"__return__":"{\"taskId\":7,\"operation\":{},\"body\":\"r\"}"})");
    broadcast(
        R"({"__method__":"listenMessage","__action__":"{\"type\":1,\"ability\":3}","__return__":"{\"operation\":{},\"body\":\"n\"}"})");
    broadcast(
        R"({"__method__":"listenMessage","__action__":"{\"type\":1,\"ability\":3}","__return__":"broken"})");
    broadcast(
        R"({"__method__":"listenMessage","__action__":"{\"type\":1}","__return__":"broken"})");
    broadcast("");
    EXPECT_THAT(heard.all(), ElementsAre("0 r", "9 ", "0 n", "4 "));
    EXPECT_FALSE(host().log.contains("Unknown"));

    broadcast(R"({"__method__":"dance"})");
    EXPECT_TRUE(host().log.contains("Unknown SoftBus Listen Result: dance"));
}

TEST_F(IpcTransport, CodeBeyondThirtyTwoBitsArrivesAsAFailure)
{
    send().reply({{"__return__", "7"}});
    proxy().listenMessage({1, 3}, heard.callback());
    host().cloud.calls.all().last().reply();
    drainEvents();

    broadcast(
        R"({"__method__":"send","__code__":4294967296,"__return__":"{\"taskId\":7,\"operation\":{},\"body\":\"r\"}"})");
    broadcast(
        R"({"__method__":"listenMessage","__code__":-4294967296,"__action__":"{\"type\":1,\"ability\":3}","__return__":"{\"operation\":{},\"body\":\"n\"}"})");
    EXPECT_THAT(heard.all(), ElementsAre("2147483647 ", "-2147483648 "));
    EXPECT_FALSE(host().log.contains("Unknown"));
}

TEST_F(IpcTransport, RefusedCallFailsItsCallbackOnce)
{
    const CloudCall failed = send();
    failed.fail();
    failed.fail();
    send().reply({}, 5);
    send().reply({{"__return__", "soon"}});
    proxy().listenMessage({1, 3}, heard.callback());
    host().cloud.calls.all().last().fail();
    drainEvents();
    EXPECT_THAT(heard.all(), ElementsAre("16777216 ", "16777221 ", "16777216 ", "16777216 "));
}

TEST_F(IpcTransport, RequestThatIsNotIssuedIsNeverAnswered)
{
    host().cloud.issuesRequests = false;
    EXPECT_EQ(proxy().send({}, heard.callback()), 2);
    host().remove(&KHostServices::cloud);
    EXPECT_EQ(proxy().isDeviceOnline(heard.callback()), 2);
    drainEvents();
    EXPECT_THAT(heard.all(), IsEmpty());
}

TEST_F(IpcTransport, ReconnectionFailsOpenRequestsAndReplaysRegistrationsInOrder)
{
    FakeBus bus;
    proxy().listenMessage(Operations::TaskStatusNotice, heard.callback());
    proxy().listenMessage(Operations::OnlineSeqNotice, heard.callback());
    proxy().appendDeviceAbility({"relvane", 2}, heard.callback());
    proxy().listenFileTaskInfo("f", heard.callback());
    proxy().listenOfflineMsgNotice("z", heard.callback());
    proxy().listenOfflineMsgNotice("a", heard.callback());
    proxy().send({.operation = Operations::PullRange}, heard.callback());
    const BusRequest inFlight = bus.next(Operations::PullRange);
    bus.next(Operations::AddDeviceAbility).reply();
    bus.flush();
    bus.requests.clear();
    bus.listens.clear();

    bus.reconnect();
    QStringList replayed;
    for (const BusRequest& request : bus.requests.all())
        replayed += QString("%1.%2 %3")
                        .arg(request.operation.type)
                        .arg(request.operation.ability)
                        .arg(request.body);
    EXPECT_THAT(replayed,
                ElementsAre(R"(1.13 {"action":"a"})", R"(1.13 {"action":"z"})",
                            R"(5.1 {"action":"f"})", R"(2.5 {"action":"relvane","version":2})"));
    EXPECT_THAT(bus.listens.all(), ElementsAre(Operation{2, 10}, Operation{9, 7}));

    inFlight.reply("lost");
    bus.notify(Operations::TaskStatusNotice, "again");
    bus.flush();
    EXPECT_THAT(heard.all(), ElementsAre(testing::_, "16777216 ", "0 again"));
}

TEST_F(IpcTransport, CallbackMayOutliveItsTable)
{
    FakeBus bus;
    const auto reconnect = [&, note = heard.callback()](int code,
                                                        const CommunicationContent& content) {
        bus.reconnect();
        note(code, content);
        return CobLifeState::Dead;
    };
    proxy().send({.operation = Operations::SendFile}, reconnect);
    proxy().listenMessage(Operations::MsgNotice, reconnect);
    bus.next(Operations::SendFile).reply("reply");
    bus.flush();
    bus.notify(Operations::MsgNotice, "notice");
    bus.flush();
    EXPECT_THAT(heard.all(), ElementsAre("0 reply", "0 notice"));
}

} // namespace
