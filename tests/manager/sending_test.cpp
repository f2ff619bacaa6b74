/*
 * Follows a text from the page through the store to the cloud and back to a result event. Sending
 * stores a row in state Sending and issues a SendMsg request; the answer, a failure or a pulled
 * copy of the same message then settles the row and tells the page. In these events a result of 1
 * stands for sent and 2 for failed. Some tests call the manager's reply handler directly, to
 * choose the error codes and client ids themselves.
 */
#include "tests/manager/messaging_fixture.h"

using namespace Testing;

namespace {

struct Sending : MessagingTest
{
    Sending()
        : MessagingTest(Pulling::On)
    {
        loadPage();
    }

    QString sendFromPage(const QString& body)
    {
        return page->call("relvane", "sendMsg", {{"type", "text"}, {"text", body}})["msgId"]
            .toString();
    }

    // Waits until the page has been sent count results and gives the one at that position, so a
    // second send has to ask for 2.
    QJsonObject sendResult(int count = 1)
    {
        return page->waitForEvent("event.softbuss.sendMsg.result", count);
    }
};

} // namespace

TEST_F(Sending, TextGoesFromThePageToAllDevicesAndEndsAsSent)
{
    const QString msgId = sendFromPage("100% it's \"fine\"");
    ASSERT_EQ(storedTexts(), QStringList("100% it's \"fine\""));
    EXPECT_EQ(stored()[0].state, MsgState::Sending);
    EXPECT_EQ(stored()[0].senderDeviceId, "this-pc");

    const BusRequest request = bus.next(Operations::SendMsg);
    const QString content = request.json()["body"].toObject()["content"].toString();
    // The content is JSON inside a JSON string and has to be parsed a second time. The quotes and
    // the percent sign must come through both layers unchanged.
    EXPECT_EQ(QJsonDocument::fromJson(content.toUtf8())["body"], "100% it's \"fine\"");
    request.reply(R"({"client_id":77,"status_info":{"code":0,"msg":"ok"}})");

    EXPECT_EQ(sendResult(), QJsonObject({{"msgId", msgId}, {"result", 1}, {"error", 0}}));
    EXPECT_EQ(stored()[0].state, MsgState::Sent);
    EXPECT_EQ(stored()[0].clientId, 77);
}

TEST_F(Sending, NoFailedMessageStaysSending)
{
    sendFromPage("refused");
    bus.next(Operations::SendMsg).fail(7);
    EXPECT_EQ(sendResult(1)["result"], 2);

    // The first message fails by an answer from the bus, this one because no request is ever
    // issued. No reply can come for it, so the manager has to end the row by itself.
    host().cloud.issuesRequests = false;
    sendFromPage("not issued");
    EXPECT_EQ(sendResult(2)["result"], 2);

    ASSERT_EQ(stored().size(), 2);
    EXPECT_EQ(stored()[0].state, MsgState::SendFailed);
    EXPECT_EQ(stored()[1].state, MsgState::SendFailed);
}

TEST_F(Sending, ResultNamesTheNearestErrorAndKeepsTheClientIdWithoutANewOne)
{
    using KRelvane::KSendResult;
    manager->insertMsg({.state = MsgState::Sending, .msgId = 5, .clientId = 55});
    manager->addRightClickSendMsgId("5");

    // The last argument is the nearer error: at 0 the 7 is reported, at 3 the 3 replaces it. The 0
    // before it means no new client id, so the row keeps 55.
    manager->onRelvaneOnlineMsgReply("5", KSendResult::Failure, 7, 0, 0);
    manager->onRelvaneOnlineMsgReply("5", KSendResult::Failure, 7, 0, 3);

    EXPECT_EQ(sendResult(1)["error"], 7);
    EXPECT_EQ(sendResult(2)["error"], 3);
    EXPECT_EQ(stored()[0].state, MsgState::SendFailed);
    EXPECT_EQ(stored()[0].clientId, 55);
    // The message fails twice, but its right-click origin is reported once.
    EXPECT_EQ(host().usage.of("rightclick_sendtoulvex_sendtomydevice"),
              QList<KDcInfoC::Fields>({{{"send_result", "fail"}}}));
}

TEST_F(Sending, MessageEndsAsSentEvenWhenItsCopyWasPulledBeforeTheAcknowledgement)
{
    // Row 6 stands for the pulled copy and already holds client id 55, the one the acknowledgement
    // brings for row 5. The clash must not keep row 5 from ending as Sent.
    manager->insertMsgs({{.state = MsgState::Sending, .msgId = 5}, {.msgId = 6, .clientId = 55}});

    manager->onRelvaneOnlineMsgReply("5", KRelvane::KSendResult::Success, 0, 55, 0);

    // value(0) gives a default message if the store is empty, so the check fails without reading
    // out of range.
    EXPECT_EQ(stored().value(0).state, MsgState::Sent);
}

TEST_F(Sending, TextWhoseAnswerWasLostIsConfirmedByItsPulledCopyAndNotSentAgain)
{
    const QJsonObject fromHere{{"from", QJsonObject{{"app_id", "ulvex-office"},
                                                    {"user_id", "u1"},
                                                    {"device_id", "this-pc"},
                                                    {"device_name", "Desk"}}}};
    // Left by an earlier run: one ended before the answer came, and one was given up on.
    manager->insertMsgs(
        {{.state = MsgState::Sending, .senderDeviceId = "this-pc", .msgId = 5, .clientId = 9001},
         {.state = MsgState::SendFailed,
          .senderDeviceId = "this-pc",
          .msgId = 6,
          .clientId = 9002}});

    // Number 3 follows nothing, so the missing range is pulled, and with it the copies of the two
    // texts.
    broadcast(messageNotice(3, text("three")));
    reply(Operations::PullRange,
          compactJson({{"status_info", QJsonObject{{"code", 0}, {"msg", ""}}},
                       {"msgs", QJsonArray{listedMessage(3, text("three")),
                                           listedMessage(2, text("two"), fromHere),
                                           listedMessage(1, text("one"), fromHere)}},
                       {"min_seq_id", 1}}));

    // Waits for both results; their order is left open, which is why they are compared unordered.
    sendResult(2);
    QStringList results;
    for (const QJsonObject& result : page->eventsOf("event.softbuss.sendMsg.result"))
        results.append(
            QString("%1 %2").arg(result["msgId"].toString()).arg(result["result"].toInt()));
    EXPECT_THAT(results, testing::UnorderedElementsAre("5 1", "6 1"));
    const auto rows = stored();
    // The two copies were merged into their rows, so "three" is the one row that was added.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].state, MsgState::Sent);
    EXPECT_EQ(rows[1].state, MsgState::Sent);
    EXPECT_THAT(bus.requestsOf(Operations::SendMsg), testing::IsEmpty());
}
