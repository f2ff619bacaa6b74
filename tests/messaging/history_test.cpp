#include "messaging/history_task.h"
#include "tests/messaging/pull_fixture.h"

using namespace Testing;

namespace {

struct History : PullFixture
{
    /// Asks for a page, and checks that it is reported exactly once.
    Msgs page(qint64 anchor, int count = 20)
    {
        pages.clear();
        delegate->requestMsgs(anchor, count);
        QObject::connect(delegate->findChildren<RequestMsgsTask*>().last(),
                         &RequestMsgsTask::requestFinish, [this](qint64, bool ok) { lastOk = ok; });
        EXPECT_TRUE(waitUntil([this] { return !pages.isEmpty(); }));
        waitForQuiet();
        EXPECT_EQ(pages.size(), 1);
        return pages.value(0);
    }

    /// Pages back from the newest message until a page is empty.
    Ids wholeHistory(int count = 20)
    {
        Msgs all;
        for (Msgs next = page(0, count); !next.isEmpty(); next = page(next.first().msgId, count))
            all = next + all;
        return seqsOf(all);
    }

    static qint64 msgIdOf(qint64 seq)
    {
        const Msgs stored = storedMsgs();
        return stored.value(seqsOf(stored).indexOf(seq)).msgId;
    }

    bool lastOk = false;
};

} // namespace

TEST_F(History, NewDevicePullsTheNewestAndThenBackToTheVeryFirst)
{
    cloud.growTo(75);
    start();

    EXPECT_EQ(wholeHistory(), numbers(1, 75));
    EXPECT_EQ(cloud.pulls(), (QStringList{"0..-1/51", "7..24/20", "1..6/20"}));
    EXPECT_TRUE(news.isEmpty());
}

TEST_F(History, CompleteStoreNeedsNoCloud)
{
    cloud.growTo(45);
    storeAlready(numbers(1, 45));
    start();

    EXPECT_EQ(wholeHistory(), numbers(1, 45));
    EXPECT_EQ(cloud.pulls(), QStringList());
}

TEST_F(History, ShortPageEndsBeforeItsOwnAnchorAfterASecondPassThatFindsNoHole)
{
    cloud.growTo(12);
    cloud.entries[1].hidden = true;
    storeAlready(numbers(1, 12));
    start();

    EXPECT_EQ(seqsOf(page(msgIdOf(9))), numbers(2, 8));
    EXPECT_EQ(host().log.count("request more seqId=2,count=20"), 1);
}

TEST_F(History, DeletedAnchorCostsThePageNoMessage)
{
    cloud.growTo(30);
    storeAlready(numbers(1, 30));
    start();
    const qint64 anchor = msgIdOf(25);

    manager->removeMsg(anchor);

    EXPECT_EQ(seqsOf(page(anchor)), numbers(5, 24));
}

TEST_F(History, PageNeverJumpsAHoleThatLiesBeyondOneWindow)
{
    cloud.growTo(200);
    Ids visible = numbers(1, 200);
    for (const qint64 seq : numbers(120, 185)) {
        cloud.entries[seq].hidden = true;
        visible.removeOne(seq);
    }
    storeAlready(numbers(1, 30) + numbers(180, 200));
    start();

    EXPECT_EQ(wholeHistory(), visible);
}

TEST_F(History, AnchorWithoutANumberStillFindsTheHoleBelowIt)
{
    cloud.growTo(100);
    storeAlready(numbers(1, 30) + numbers(96, 100));
    const KMsg unsent{.msgId = msgIdOf(100) + 1};
    manager->insertMsg(unsent);
    start();

    EXPECT_EQ(seqsOf(page(unsent.msgId)), numbers(81, 100));
}

TEST_F(History, MessagesThatTheCloudNoLongerHasAreNotSearchedForEver)
{
    cloud.growTo(5000);
    storeAlready(numbers(1, 10) + numbers(4996, 5000));
    while (cloud.entries.firstKey() < 4991)
        cloud.entries.erase(cloud.entries.begin());
    start();

    EXPECT_EQ(seqsOf(page(0)), numbers(1, 10) + numbers(4991, 5000));
    EXPECT_EQ(cloud.pulls(), (QStringList{"4971..4995/25", "4942..4971/30"}));
}

TEST_F(History, FailedPullGivesTheStoredMessagesAndIsNotOk)
{
    cloud.growTo(50);
    storeAlready(numbers(41, 50));
    start();
    const std::function<void()> failures[] = {
        [&] { bus.fail(Operations::PullRange, 7); },
        [&] { bus.answer(Operations::PullRange, "rubbish"); },
        // An empty list is no sign of messages that have expired, nor an error of success.
        [&] {
            bus.answer(Operations::PullRange,
                       R"({"status_info":{"code":3,"msg":"busy"},"msgs":[],"min_seq_id":1})");
        },
        [&] { host().cloud.issuesRequests = false; },
    };

    for (const auto& fail : failures) {
        fail();
        EXPECT_EQ(seqsOf(page(0)), numbers(41, 50));
        EXPECT_FALSE(lastOk);
    }

    host().cloud.issuesRequests = true;
    cloud.serve();
    EXPECT_EQ(seqsOf(page(0)), numbers(31, 50));
    EXPECT_TRUE(lastOk);
}
