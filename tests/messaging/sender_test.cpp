/*
 * Checks what a caller is told about a message sent to all of a user's devices, with a fake bus in
 * place of the real one. A test sends through the fixture, takes the request off the bus and
 * answers it with a reply, a progress message or a failure. The caller's slot records what it
 * gets, and the test compares that list and the number of signals. The last test leaves the bus
 * aside and follows the report on handled messages to the cloud service.
 */
#include "tests/support/fake_bus.h"
#include "tests/support/running_manager.h"
#include "tests/support/testing.h"

using namespace Testing;
using KRelvane::KSendResult;

namespace {

struct Outcome
{
    QString msgId;
    KSendResult result;
    int statusCode;
    quint64 clientId;
    int softbusCode;

    bool operator==(const Outcome&) const = default;
};

class Caller : public QObject
{
    Q_OBJECT

public:
    QList<Outcome> outcomes;

public slots:
    // The send calls get this slot as the string "onResult", so the compiler does not notice when
    // one of the two names changes without the other.
    void onResult(const QString& msgId, KRelvane::KSendResult result, int statusCode,
                  qulonglong clientId, int softbusCode)
    {
        outcomes.append({msgId, result, statusCode, clientId, softbusCode});
    }
};

QString ack(int statusCode)
{
    return QString(R"({"client_id":77,"status_info":{"code":%1,"msg":""}})").arg(statusCode);
}

struct Sender : testing::Test
{
    Sender()
    {
        QObject::connect(sender, &KTransferSoftbussCommunicator::sigSendAllUserDeviceResult,
                         [this] { ++signalCount; });
    }

    BusRequest send()
    {
        sender->sendMsgToAllUserDevice("5", "hello", caller.get(), "onResult");
        return bus.next(Operations::SendMsg);
    }

    BusRequest sendByTask(qint64 taskId)
    {
        sender->sendMsgToAllUserDeviceByTaskId("5", "hello", taskId, caller.get(), "onResult");
        return bus.next(Operations::SendMsgByTaskId);
    }

    QList<Outcome> takeOutcomes()
    {
        // The bus is flushed before the events are drained, so that replies still on their way can
        // turn into slot calls first. The exchange empties the list, and the next call returns
        // just what came after this one.
        bus.flush();
        drainEvents();
        return std::exchange(caller->outcomes, {});
    }

    // Members are built from top to bottom: the bus is there before the manager runs, and the
    // manager runs before its communicator is asked for.
    FakeBus bus;
    RunningManager manager;
    KTransferSoftbussCommunicator* const sender = KRelvaneMgr::softbussCommunicator();
    std::unique_ptr<Caller> caller = std::make_unique<Caller>();
    int signalCount = 0;
};

} // namespace

TEST_F(Sender, RequestsCarryTheContentToAllDevices)
{
    const QJsonObject request = send().json();
    EXPECT_EQ(request["body"],
              QJsonObject({{"action", "relvane"}, {"version", 1}, {"content", "hello"}}));
    EXPECT_EQ(request["routeType"], 2);
    EXPECT_EQ(request["targets"], QJsonArray());

    EXPECT_EQ(sendByTask(12).taskId, 12);
    // Task 0 counts as no task for the bus, which gets -1, but the body still wraps the plain
    // request and carries the 0.
    const BusRequest withoutTask = sendByTask(0);
    EXPECT_EQ(withoutTask.taskId, -1);
    EXPECT_EQ(withoutTask.json(), QJsonObject({{"request", request}, {"taskId", 0}}));
}

TEST_F(Sender, SucceedsOnlyWhenTheBusAndTheCloudBothDo)
{
    for (const bool byTask : {false, true}) {
        SCOPED_TRACE(byTask ? "by task" : "plain");
        const auto request = [&] { return byTask ? sendByTask(12) : send(); };

        request().reply(ack(0));
        EXPECT_EQ(takeOutcomes(), QList<Outcome>({{"5", KSendResult::Success, 0, 77, 0}}));
        request().reply(ack(5));
        EXPECT_EQ(takeOutcomes(), QList<Outcome>({{"5", KSendResult::Failure, 5, 77, 0}}));
        // A refusal by the cloud keeps the cloud's code and client ID (5, 77). When the bus itself
        // fails there is no such answer, so the status is -1, the client 0, and the bus code 3
        // tells why.
        request().fail(3);
        EXPECT_EQ(takeOutcomes(), QList<Outcome>({{"5", KSendResult::Failure, -1, 0, 3}}));
    }
    // Two ways of sending with three outcomes each make 6: the signal comes for failures as well.
    EXPECT_EQ(signalCount, 6);
}

TEST_F(Sender, SendThatIsNotIssuedFailsAfterTheCallHasReturned)
{
    host().cloud.issuesRequests = false;
    sender->sendMsgToAllUserDevice("5", "hello", caller.get(), "onResult");
    sender->sendMsgToAllUserDeviceByTaskId("6", "hello", 12, caller.get(), "onResult");
    // Even a send that fails at once must not call back from within the call. The outcomes turn up
    // when the events are drained.
    EXPECT_TRUE(caller->outcomes.isEmpty());

    EXPECT_EQ(takeOutcomes(), QList<Outcome>({{"5", KSendResult::Failure, -1, 0, 2},
                                              {"6", KSendResult::Failure, -1, 0, 2}}));
}

TEST_F(Sender, TaskEndsWithItsFirstAcknowledgement)
{
    const BusRequest request = sendByTask(12);
    // Progress without a status does not end the task. The acknowledgement in the next progress
    // message does, so the final reply with code 5 changes nothing.
    request.progress(R"({"progress":50})");
    request.progress(ack(0));
    request.reply(ack(5));

    EXPECT_EQ(takeOutcomes(), QList<Outcome>({{"5", KSendResult::Success, 0, 77, 0}}));
    EXPECT_EQ(signalCount, 1);
}

TEST_F(Sender, LateRepliesReachNobodyWhoIsGone)
{
    const BusRequest first = send();
    const BusRequest second = send();

    // With the receiver gone the signal still comes, for the first reply. After the manager has
    // quit, the second reply must not raise the count either; the flush lets it arrive before the
    // count is read.
    caller.reset();
    first.reply(ack(0));
    EXPECT_TRUE(waitUntil([&] { return signalCount == 1; }));

    manager.quit();
    second.reply(ack(0));
    bus.flush();
    EXPECT_EQ(signalCount, 1);
}

TEST_F(Sender, HandledMessagesAreReportedAsASpan)
{
    KRelvane::Msg::KSendHandleMsg acknowledger;
    acknowledger.sendHandleMsgs({});
    acknowledger.sendHandleMsgs({{.serverId = 7}});
    // The first message's ID becomes the cursor and the last one's the lastCursor. As an unsigned
    // 64-bit number, -1 reads 18446744073709551615. A single message has "0" there, and the empty
    // list makes no call, which leaves two calls for three reports.
    acknowledger.sendHandleMsgs({{.serverId = 10}, {.serverId = 11}, {.serverId = -1}});

    using Args = QMap<QString, QString>;
    const QList<CloudCall> calls = host().cloud.callsOf("sendRelvaneHandleMsg");
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].args, Args({{"cursor", "7"}, {"lastCursor", "0"}}));
    EXPECT_EQ(calls[1].args, Args({{"cursor", "10"}, {"lastCursor", "18446744073709551615"}}));

    calls[0].fail();
    EXPECT_TRUE(
        waitUntil([] { return host().log.contains("onIpcSendHandleMsgCallBack: success:0"); }));

    // Without the cloud service the report ends in a log line.
    host().remove(&KHostServices::cloud);
    acknowledger.sendHandleMsg({});
    EXPECT_TRUE(host().log.contains(
        "KTransferSoftbussCommunicator::sendHandleMsgToServer: cloudService is null"));
}

#include "sender_test.moc"
