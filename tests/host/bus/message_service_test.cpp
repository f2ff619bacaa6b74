/*
 * Runs one or two devices against a real server and follows texts from the send through the
 * acknowledgement and the announcement to the later pull. The helpers build the JSON requests and
 * read the replies. Messages are numbered from 1 on a fresh server, across all senders, so the
 * literal numbers expected in a test depend on everything that was stored before in the same test.
 * Listeners are set up ahead of the sends whose notices they should catch.
 */
#include "host/bus/message_service.h"

#include "host/bus/nats/session.h"
#include "tests/host/support/bus_device.h"
#include "tests/support/testing.h"

#include <QDateTime>
#include <QJsonArray>

using namespace Bus;
using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The targets go into the array as raw JSON, and empty ones give []. The three texts are filled in
// by one call of arg(), so a %1 inside the content is not replaced in turn. Nothing is escaped:
// content with quotes would break the request.
QString sendRequest(const QString& content, const QString& action = "relvane",
                    const QString& targets = {})
{
    return QString(R"({"targets":[%1],"body":{"action":"%2","version":1,"content":"%3"}})")
        .arg(targets, action, content);
}

QJsonObject sendText(BusDevice& device, const QString& content)
{
    return device.ask(Operations::SendMsg, sendRequest(content)).json();
}

// Sends all but the last without waiting, then asks for the last one's acknowledgement: a count of
// 50 means 49 sends and one ask. A failed ASSERT_EQ leaves just this helper, and the calling test
// goes on.
void sendMany(BusDevice& device, int count)
{
    for (int sent = 1; sent < count; ++sent)
        device.send(Operations::SendMsg, sendRequest("text"));
    ASSERT_EQ(sendText(device, "text").value("status_info")["code"], 0);
}

// A last of -1 leaves the range open at its upper end. The reply comes newest first.
QJsonObject pull(BusDevice& device, int first, int last, int limit)
{
    const QString form = R"({"identify_info":{},"range":[%1,%2],"action":"relvane",)"
                         R"("order":"desc","limit":%3})";
    return device.ask(Operations::PullRange, form.arg(first).arg(last).arg(limit)).json();
}

// A cursor of 0 begins at the newest message; the next_cur of a reply leads on to the older ones.
QJsonObject queryOffline(BusDevice& device, int cursor, int count)
{
    const QString form = R"({"lastCur":%1,"lastMaxCur":0,"count":%2,"action":"relvane"})";
    return device.ask(Operations::QueryOfflineMsg, form.arg(cursor).arg(count)).json();
}

// Covers the numbers from cursor down to lastCursor: (5, 4) settles both 5 and 4. With a
// lastCursor of 0 it settles the one message, so (2, 0) leaves 1 open.
void acknowledge(BusDevice& device, int cursor, int lastCursor)
{
    const QString form = R"({"cur":%1,"lastCur":%2,"handleStatus":200,"queue":"relvane"})";
    const Answer answer = device.ask(Operations::HandleMsg, form.arg(cursor).arg(lastCursor));
    EXPECT_EQ(answer.json().value("status_info")["code"], 0);
}

// Takes one number from each message, in the order of the reply. A field that is absent or no int
// reads as 0 and so shows up as a wrong value in the comparison.
QList<int> column(const QJsonObject& reply, const char* key = "msg_id")
{
    EXPECT_EQ(reply["status_info"]["code"], 0);
    QList<int> values;
    for (const QJsonValue message : reply["msgs"].toArray())
        values.append(message[key].toInt());
    return values;
}

// Compares the whole text of a notice, so the order of keys and the spacing matter too. Notices
// with other numbers are passed over, since a run of messages may be announced in several steps.
void waitForAnnouncement(const Answers& notices, int newest)
{
    const QString form = R"({"connect_online":true,"online":true,"seqlist":{"max_seq_list":)"
                         R"([{"action":"relvane","max_seq_id":%1}]}})";
    notices.waitFor([&](const Answer& notice) { return notice.body == form.arg(newest); });
}

// The server is declared first, so it runs before the device connects and is destroyed after it.
struct MessageServiceTest : testing::Test
{
    TestServer server;
    BusDevice a{server, "a"};
};

} // namespace

TEST_F(MessageServiceTest, ATextReachesTheOtherDeviceAsItIsLaterPulled)
{
    BusDevice b(server, "b");
    const auto atSender = a.listen(Operations::MsgNotice);
    const auto atReceiver = b.listen(Operations::MsgNotice);

    const QJsonObject ack = sendText(a, "grüß dich");

    EXPECT_EQ(ack["status_info"]["code"], 0);
    EXPECT_EQ(ack["msg_id"], 1);
    const QJsonValue announced = atReceiver->at(0).json().value("msgs")[0];
    EXPECT_EQ(announced["body"]["content"], "grüß dich");
    EXPECT_EQ(announced["from"]["device_name"], "a");
    EXPECT_EQ(announced["client_id"], ack["client_id"]);
    // Allows ten minutes, 600,000 ms, between the time in the message and the clock of the test.
    EXPECT_NEAR(announced["milli_rec_time"].toDouble(), QDateTime::currentMSecsSinceEpoch(), 6e5);

    const QJsonValue pulled = pull(b, 1, 1, 20).value("msgs")[0];
    for (const char* key : {"body", "from", "client_id", "seq_id", "milli_rec_time"})
        EXPECT_EQ(pulled[key], announced[key]) << key;

    // The way back works as well, and the answer takes number 2 because both devices share one
    // count.
    sendText(b, "answer");
    EXPECT_EQ(atSender->at(0).json().value("msgs")[0]["seq_id"], 2);
}

TEST_F(MessageServiceTest, TheSenderIsAcknowledgedBeforeItsMessageIsAnnounced)
{
    // Both callbacks write into one recorder, which makes their order visible. They share its
    // ownership, as the watch may be called after the test's locals have gone.
    const auto heard = std::make_shared<Recorder<QString>>();
    Dispatcher& bus = a.core().dispatcher();
    bus.watch(Operations::OnlineSeqNotice, [heard](const QString& body) {
        // An announcement that does not yet count the message is no answer to this send and is
        // left out.
        if (body.contains(R"("max_seq_id":1)"))
            heard->add("notice");
    });
    bus.ask(Operations::SendMsg, sendRequest("hi"),
            [heard](int, const QString&) { heard->add("ack"); });

    ASSERT_TRUE(waitUntil([&] { return heard->size() == 2; }));
    EXPECT_THAT(heard->all(), ElementsAre("ack", "notice"));
}

TEST_F(MessageServiceTest, ARunOfSendsIsAnnouncedToItsEndButNotAtEveryStep)
{
    const auto notices = a.listen(Operations::OnlineSeqNotice);

    sendMany(a, 50);

    waitForAnnouncement(*notices, 50);
    // One notice for each send would make 50. Fewer than 25 shows that they are merged, while the
    // wait above shows that the last number is not lost.
    EXPECT_LT(notices->size(), 25);
}

TEST_F(MessageServiceTest, AMessageRepeatedUnderItsClientIdIsStoredOnce)
{
    QObject service;
    a.core().dispatcher().route({42, 1}, &service, [this](const Request& request) {
        a.core().messages().publish(request, {"relvane", 1, "file"}, 77);
    });

    // The second publish under client id 77 is acknowledged with the number of the first, 1, and
    // not with a 2.
    for (int time = 0; time < 2; ++time)
        EXPECT_EQ(a.ask({42, 1}).json().value("msg_id"), 1);
    EXPECT_THAT(column(pull(a, 1, -1, 20), "client_id"), ElementsAre(77));
}

TEST_F(MessageServiceTest, ATextSentAgainUnderTheIdThatItNamesIsStoredOnce)
{
    // From 2^53 on a double no longer tells neighbouring integers apart: 2^53 + 1 reads back as
    // 2^53. Such an id could not be matched after its way through JSON.
    constexpr qint64 tooLarge = qint64(1) << 53;
    for (int time = 0; time < 2; ++time) {
        // The task id of the request, 4711, serves as the client id, which is how a repeated send
        // is recognised.
        const QJsonObject ack = a.ask(Operations::SendMsg, sendRequest("again"), 4711).json();
        EXPECT_EQ(ack["msg_id"], 1);
        EXPECT_EQ(ack["client_id"], 4711);
    }
    a.ask(Operations::SendMsg, sendRequest("own id"), tooLarge);
    a.ask(Operations::SendMsg, sendRequest("own id"));

    QList<double> clientIds;
    for (const QJsonValue message : pull(a, 1, -1, 20).value("msgs").toArray())
        clientIds.append(message["client_id"].toDouble());
    // Four sends leave three messages, because the two under 4711 count as one. That one is the
    // oldest and so comes last.
    ASSERT_EQ(clientIds.size(), 3);
    EXPECT_EQ(clientIds.last(), 4711);
    // Newest first: [0] was sent with no id, [1] named one past what JSON carries exactly.
    EXPECT_NE(clientIds[0], clientIds[1]);
    EXPECT_NE(clientIds[1], double(tooLarge));
}

TEST_F(MessageServiceTest, EachMessageOfAQuickRunHasAMillisecondOfItsOwn)
{
    sendMany(a, 50);

    // The set swallows equal times, so it reaches 50 only if no two messages share a millisecond.
    QSet<double> times;
    for (const QJsonValue message : pull(a, 1, 50, 50).value("msgs").toArray())
        times.insert(message["milli_rec_time"].toDouble());
    EXPECT_EQ(times.size(), 50);
}

TEST_F(MessageServiceTest, PullsRangesNewestFirst)
{
    // An empty store is no error: column() also checks that the status code is 0.
    EXPECT_THAT(column(pull(a, 0, -1, 51)), IsEmpty());
    sendMany(a, 12);

    // Twelve messages are stored. With 1..9 and a limit of 2 the newest two of the range come, 9
    // and 8; 11..99 is cut at 12. A start past the end, 13, and a reversed range, 5..4, give
    // nothing. An open range that starts at 9 ignores the limit of 2 and brings all four.
    const struct
    {
        int first, last, limit;
        QList<int> expected;
    } cases[] = {
        {2, 4, 20, {4, 3, 2}},
        {2, 11, 20, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}},
        {1, 9, 2, {9, 8}},
        {11, 99, 20, {12, 11}},
        {13, -1, 20, {}},
        {5, 4, 20, {}},
        {0, -1, 3, {12, 11, 10}},    // a new device gets the newest
        {9, -1, 2, {12, 11, 10, 9}}, // one that catches up is spared a hole
    };
    for (const auto& [first, last, limit, expected] : cases) {
        const QJsonObject reply = pull(a, first, last, limit);
        EXPECT_EQ(column(reply, "seq_id"), expected) << first << ".." << last;
        // The lowest number is reported even when the range itself is empty.
        EXPECT_EQ(reply["min_seq_id"], 1);
    }
}

TEST_F(MessageServiceTest, ALongAbsenceIsCaughtUpPageByPage)
{
    sendMany(a, 503);
    BusDevice b(server, "b");
    pull(b, 1, 1, 1);
    const auto notices = b.listen(Operations::OnlineSeqNotice);

    // The range holds 502 messages, 2 to 503, but a page ends at 500. It keeps the oldest ones, 2
    // to 501, still listed newest first, so the next pull can go on at 502 without a gap.
    const QList<int> page = column(pull(b, 2, -1, 51));

    ASSERT_EQ(page.size(), 500);
    EXPECT_EQ(page.first(), 501);
    // After a page that was cut short the device has to hear of 503 again, or it would take 501
    // for the end.
    waitForAnnouncement(*notices, 503);
    EXPECT_THAT(column(pull(b, 502, -1, 51)), ElementsAre(503, 502));
}

TEST_F(MessageServiceTest, LeavesOutRubbishOtherQueuesAndWhatIsForOthers)
{
    BusDevice b(server, "b");
    const auto notices = b.listen(Operations::MsgNotice);
    sendText(a, "first");
    // Publishes straight to the server and so goes round the checks of the message service.
    Nats::Session intruder(server.address());
    for (const char* rubbish : {"", "[]", R"({"client_id":-1})", "\xff\xfe", "{", "1", "{}"})
        intruder.publish("relvane.u1.messages", rubbish);
    // Sent on the subject for stored messages, without being one. It takes no number and must not
    // be announced.
    intruder.publish("relvane.u1.stored", "no such message");
    intruder.flush();
    a.ask(Operations::SendMsg, sendRequest("x", "relvane",
                                           R"({"identify_info":)"
                                           R"({"app_id":"","user_id":"","device_id":"c"}})"));
    a.ask(Operations::SendMsg, sendRequest("x", "another"));
    sendText(a, "last");

    // The seven rubbish payloads took numbers 2 to 8, the message for device c took 9 and the one
    // of the other queue 10. What is left for b is 1 and 11.
    EXPECT_THAT(column(pull(b, 1, -1, 20)), ElementsAre(11, 1));
    // The limit counts messages that fit and not numbers, so the search goes on past 10 to 2 until
    // it finds the second one.
    EXPECT_THAT(column(pull(b, 0, -1, 2)), ElementsAre(11, 1));
    // The second notice is already that of the other queue: neither the rubbish nor the message
    // for c caused one. A queue thus limits pulls, not announcements.
    EXPECT_EQ(notices->at(1).json().value("msgs")[0]["body"]["action"], "another");
    EXPECT_EQ(a.ask(Operations::SendMsg, "{}").code, int(Failure::BadRequest));
}

TEST_F(MessageServiceTest, OffersUnhandledMessagesUntilTheyAreAcknowledged)
{
    sendMany(a, 5);
    // The device sent these messages itself, so they are not offered back to it. The other one
    // joins later and still gets them.
    EXPECT_THAT(column(queryOffline(a, 0, 10)), IsEmpty());
    std::optional<BusDevice> b(std::in_place, server, "b");

    const QJsonObject page = queryOffline(*b, 0, 2);
    EXPECT_THAT(column(page), ElementsAre(5, 4));
    acknowledge(*b, 5, 4);
    acknowledge(*b, 2, 0);
    // Goes on below the first page. 2 has been settled meanwhile and is skipped, which leaves 3
    // and 1.
    EXPECT_THAT(column(queryOffline(*b, page["next_cur"].toInt(), 2)), ElementsAre(3, 1));

    // Destroys the device and builds one of the same name. It still counts two open messages, 3
    // and 1, so the acknowledgements do not live in the object alone.
    b.emplace(server, "b");
    EXPECT_EQ(b->ask(Operations::RegisterOfflineMsgNotice, R"({"action":"relvane"})").body,
              R"({"count":2,"queue":"relvane"})");

    // Unlike the offline query, this one lists settled messages too and gives their status: 200
    // for 5 and 4, 0 for 3.
    const auto sync = [&](int cursor) {
        const QString form = R"({"next_cur":%1,"last_cur":0,"count":3,"queue":"relvane"})";
        return b->ask(Operations::SyncUnread, form.arg(cursor)).json();
    };
    EXPECT_THAT(column(sync(0), "handle_status"), ElementsAre(200, 200, 0));
    const QJsonObject rest = sync(sync(0)["next_cur"].toInt());
    EXPECT_THAT(column(rest), ElementsAre(2, 1));
    EXPECT_THAT(column(sync(rest["next_cur"].toInt())), IsEmpty());
}

TEST_F(MessageServiceTest, WhatWasAcknowledgedOutlivesTheServerAndTheRestFails)
{
    const auto notices = a.listen(Operations::OnlineSeqNotice);
    sendMany(a, 3);
    // Two mebibytes exceed the 1 MiB that a NATS server accepts by default. The refused text takes
    // no number.
    EXPECT_NE(sendText(a, QString(2 << 20, 'x')).value("status_info")["code"], 0);

    server.kill();
    const QJsonObject refusal = sendText(a, "lost");
    EXPECT_NE(refusal["status_info"]["code"], 0);
    EXPECT_GT(refusal["client_id"].toDouble(), 0);
    notices->waitFor([](const Answer& notice) { return notice.json()["online"] == false; });
    // Drops the notices from before the outage, one of which already named 3 and would satisfy the
    // wait below.
    notices->clear();
    server.start();

    waitForAnnouncement(*notices, 3);
    // The three stored messages have survived the kill, and neither the oversized nor the lost
    // text has used up a number.
    EXPECT_EQ(sendText(a, "again")["msg_id"], 4);
    EXPECT_THAT(column(pull(a, 1, -1, 20)), ElementsAre(4, 3, 2, 1));
}

TEST_F(MessageServiceTest, ANewServerGoesOnAboveTheNumbersThatADeviceHasSeen)
{
    sendMany(a, 3);
    {
        // Lives just long enough for the device named b to learn of the three messages.
        const BusDevice b(server, "b");
    }
    const TestServer another;
    BusDevice b(another, "b");
    BusDevice c(another, "c");

    // Device c has seen nothing before, yet its first message becomes 4 on an empty server: b has
    // brought its knowledge of 1 to 3 along. The skipped numbers do not show up in a pull.
    EXPECT_EQ(sendText(c, "hello")["msg_id"], 4);
    EXPECT_THAT(column(pull(c, 0, -1, 51)), ElementsAre(4));
}

TEST(MessageService, TextsGoAndComeOnAStreamThatTheServerRefusesToWiden)
{
    // The account may create and read streams, but not change them.
    const TestServer server(R"(authorization { users: [{user: "u", password: "p", permissions: {
                                   publish: {deny: "$JS.API.STREAM.UPDATE.>"}}}] }
                               no_auth_user: "u")");
    // Connections without credentials are taken for the no_auth_user of the configuration, so the
    // ban on updates applies to both devices.
    const ServerAddress address{server.address().url, {}};
    {
        // An earlier version made the stream with the server's short duplicate window.
        Nats::Session session(address);
        const char* subject = "relvane.u1.messages";
        jsRePublish echo{.Source = subject, .Destination = "relvane.u1.stored"};
        jsStreamConfig config;
        // Fills in the defaults and has to come first, as it would wipe out fields that were set
        // before.
        jsStreamConfig_Init(&config);
        config.Name = "relvane_u1_messages";
        config.Subjects = &subject;
        config.SubjectsLen = 1;
        config.RePublish = &echo;
        session.ensureStream(config);
    }
    BusDevice a(BusDevice::settings(address, "a"));
    BusDevice b(BusDevice::settings(address, "b"));
    a.core().start();
    b.core().start();
    ASSERT_TRUE(a.waitToSee("b") && b.waitToSee("a"));
    // Answered once the services have joined.
    a.ask(Operations::QueryOnline);
    b.ask(Operations::QueryOnline);
    const auto atA = a.listen(Operations::MsgNotice);
    const auto atB = b.listen(Operations::MsgNotice);

    EXPECT_EQ(sendText(a, "there")["msg_id"], 1);
    EXPECT_EQ(atB->at(0).json().value("msgs")[0]["body"]["content"], "there");
    EXPECT_EQ(sendText(b, "back")["msg_id"], 2);
    EXPECT_EQ(atA->at(0).json().value("msgs")[0]["body"]["content"], "back");
    // One line from each device shows that both tried to widen the window, were refused and
    // carried on regardless.
    EXPECT_EQ(host().log.count("Cannot widen the duplicate window of relvane_u1_messages"), 2);
}
