#include "sdk/runtime/json_helper.h"
#include "tests/messaging/pull_fixture.h"

using namespace Testing;

namespace {

/// The device has the messages 1 to 10.
struct Pull : PullFixture
{
    void SetUp() override
    {
        cloud.growTo(10);
        storeAlready(numbers(1, 10));
        onlineQuery = start();
    }

    bool notice(qint64 seq)
    {
        bool handled = false;
        delegate->handleMsgNotice(announced(seq), &handled);
        return handled;
    }

    BusRequest onlineQuery;
};

} // namespace

TEST_F(Pull, GoingOnlinePullsWhatIsNewAndAnnouncesItUnderItsStoredIds)
{
    cloud.growTo(15);
    cloud.entries[12].hidden = true;
    cloud.entries[13].readable = false;
    const KMsg sentFromHere{
        .state = MsgState::Sent, .msgId = 1, .clientId = CloudQueue::clientIdOf(14)};
    manager->insertMsg(sentFromHere);

    onlineQuery.reply(R"({"online":true})");
    ASSERT_TRUE(waitUntil([&] { return !news.isEmpty(); }));

    EXPECT_EQ(
        bus.next(Operations::PullRange).json(),
        JsonHelper::convertStringToQJson(
            R"({"identify_info":{"app_id":"ulvex-office","user_id":"u1","device_id":"this-pc",)"
            R"("device_name":""},"range":[11,-1],"action":"relvane","order":"desc","limit":51,)"
            R"("localMaxSeqId":10})"));
    const Msgs stored = storedMsgs();
    ASSERT_EQ(seqsOf(stored), Ids{14} + numbers(1, 11) + Ids{15});
    ASSERT_EQ(seqsOf(news), (Ids{11, 15}));
    EXPECT_EQ(news[0].msgId, stored[11].msgId);
    EXPECT_TRUE((stored.last()
                 == KMsg{.time = cloud.milliTimeOf(15) / 1000,
                         .type = KMsgType::Text,
                         .text = "15",
                         .senderDeviceId = "phone",
                         .senderDeviceName = "My phone",
                         .msgId = news[1].msgId,
                         .serverId = 515,
                         .clientId = 9015,
                         .sequenceId = 15}));
    EXPECT_EQ(stored.first().state, MsgState::Sent);
    EXPECT_EQ(delegate->localMaxSeqId(), 15);
    EXPECT_EQ(manager->startPullType(), 1);
}

TEST_F(Pull, MessageWithItsTimeInSecondsOnlyIsStillTheNewest)
{
    cloud.growTo(11);
    const qint64 seconds = cloud.milliTimeOf(11) / 1000 + 1;
    bus.handle(Operations::PullRange, [&](const BusRequest& request) {
        SoftBus::Protocol::PullSeqMsg reply;
        reply.loadQString(cloud.replyTo(request));
        reply.msgs.first().milliRecTime = 0;
        reply.msgs.first().receiveTime = seconds;
        request.reply(reply.toQString());
    });

    cloud.notifyMaxSeq(11);
    ASSERT_TRUE(waitUntil([&] { return !news.isEmpty(); }));

    EXPECT_EQ(seqsOf(storedMsgs()), numbers(1, 11));
    EXPECT_EQ(storedMsgs().last().time, seconds);
}

TEST_F(Pull, SequenceNoticePullsAsManyAsAreMissingAndNoLimitSticks)
{
    bus.notify(Operations::OnlineSeqNotice, R"({"online":false})");
    bus.notify(Operations::OnlineSeqNotice, "rubbish");
    for (const qint64 newest : {10, 13, 12, 200}) {
        cloud.growTo(newest);
        cloud.notifyMaxSeq(newest);
        waitForQuiet();
    }
    bus.notify(Operations::OnlineSeqNotice, R"({"online":true})");
    waitForQuiet();
    onlineQuery.reply(R"({"online":true})");
    waitForQuiet();

    EXPECT_EQ(cloud.pulls(), (QStringList{"11..-1/4", "14..-1/51", "201..-1/51"}));
    EXPECT_EQ(manager->startPullType(), 2);
}

TEST_F(Pull, BoundedRangeIsAskedForWithALimitThatCoversIt)
{
    for (const qint64 max : {-1, 104, 119, 120, 121})
        delegate->engine().requestRange(100, max, [](auto&&...) {});

    EXPECT_EQ(cloud.pulls(), (QStringList{"100..-1/20", "100..104/20", "100..119/20", "100..120/21",
                                          "100..121/22"}));
}

TEST_F(Pull, NoticesInSequenceAreStoredOnceWithoutAPullHoweverFastTheyCome)
{
    EXPECT_FALSE(notice(3));
    EXPECT_TRUE(notice(11));
    EXPECT_FALSE(notice(11));
    EXPECT_TRUE(notice(12));
    EXPECT_EQ(delegate->localMaxSeqId(), 10);
    waitForQuiet();

    EXPECT_EQ(delegate->localMaxSeqId(), 12);
    EXPECT_EQ(seqsOf(storedMsgs()), numbers(1, 12));
    EXPECT_EQ(cloud.pulls(), QStringList());
}

TEST_F(Pull, OverlappingGapPullsAnnounceEachMessageOnce)
{
    cloud.growTo(15);

    EXPECT_FALSE(notice(15));
    EXPECT_FALSE(notice(14));
    waitForQuiet();

    EXPECT_EQ(cloud.pulls(), (QStringList{"11..-1/20", "11..-1/20"}));
    EXPECT_EQ(seqsOf(news), numbers(11, 15));
    EXPECT_EQ(seqsOf(storedMsgs()), numbers(1, 15));
}

TEST_F(Pull, WhatTheStoreRefusedIsNeitherCountedNorAnnouncedAndComesAgain)
{
    cloud.growTo(12);
    zvolite::KDB lock;
    ASSERT_TRUE(lock.open(host().path("users/u1/relvane.db"), false) && lock.beginTransaction());
    cloud.notifyMaxSeq(12);
    waitForQuiet();
    EXPECT_EQ(delegate->localMaxSeqId(), 10);
    EXPECT_TRUE(news.isEmpty());

    lock.endTransaction();
    EXPECT_TRUE(notice(11));
    cloud.notifyMaxSeq(12);
    waitForQuiet();

    EXPECT_EQ(seqsOf(storedMsgs()), numbers(1, 12));
    EXPECT_EQ(seqsOf(news), Ids{12});
}
