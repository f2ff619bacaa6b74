/*
 * Tests how a manager fills a gap in its messages from the cloud. The fixture stores messages 1 to
 * 10, then grows the cloud queue to 400, so that a notice, a pull or a page query has to deal with
 * the rest. The tests hang or fail the pulls, reorder notices and replies, or change the user
 * meanwhile. They then compare what the page lists, what it is shown as new and what is stored.
 */
#include "tests/manager/messaging_fixture.h"
#include "tests/support/cloud_queue.h"

#include <algorithm>
#include <random>

using namespace Testing;

namespace {

/// A device that heard of the messages 1 to 10 and then missed those up to 400.
struct CatchUp : MessagingTest
{
    static constexpr int newest = 400;

    CatchUp()
        : MessagingTest(Pulling::On)
    {
        loadPage();
        cloud.growTo(10);
        for (int seq = 1; seq <= 10; ++seq)
            broadcast(cloud.broadcastOf(seq));
        // Growing the queue announces nothing by itself here; the tests decide when the manager
        // hears of the new messages.
        cloud.growTo(newest);
    }

    /// The 20 messages before the anchor, as the page gets them.
    QJsonArray pageBefore(qint64 anchor)
    {
        const QString event = "event.softbuss.query.msg";
        // Counting the earlier events first makes the wait below return the reply to this query
        // and not an older one.
        const int earlier = page->eventsOf(event).size();
        manager->queryOldMsgList(anchor, 20);
        return page->waitForEvent(event, earlier + 1)["msgs"].toArray();
    }

    CloudQueue cloud{bus};
};

// The parameter seeds the generator, which decides the hidden messages, the notices and the order
// of replies; a failing seed can thus be run again with the same choices.
struct CatchUpInDisorder : CatchUp, testing::WithParamInterface<int>
{
    /// Announces some of the visible messages up to `last`, twice each and in any order.
    void announceSome(int count, int last)
    {
        QList<int> seqs;
        // Both bounds are included, and a number may be drawn more than once. With a count of 5
        // the doubled list has 10 entries.
        for (int i = 0; i < count; ++i)
            seqs.append(std::uniform_int_distribution(1, last)(random));
        seqs += seqs;
        std::shuffle(seqs.begin(), seqs.end(), random);
        for (const int seq : std::as_const(seqs)) {
            if (!cloud.entries[seq].hidden)
                host().cloud.broadcast(cloud.broadcastOf(seq));
        }
    }

    std::mt19937 random{unsigned(GetParam())};
};

INSTANTIATE_TEST_SUITE_P(, CatchUpInDisorder, testing::Values(1, 2, 3));

} // namespace

TEST_P(CatchUpInDisorder, PagingBackGivesEachMessageOnceAndInOrder)
{
    QStringList expected;
    for (int seq = 1; seq <= newest; ++seq) {
        CloudQueue::Entry& entry = cloud.entries[seq];
        // The first 10 are left alone because the device has them already. Of the others about one
        // in five becomes hidden or unreadable, and neither kind is expected in the list.
        if (seq > 10 && random() % 5 == 0)
            entry = random() % 2 ? CloudQueue::Entry{.hidden = true}
                                 : CloudQueue::Entry{.readable = false};
        else
            expected.append(QString::number(seq));
    }

    // The pulls that the notices cause are answered late and out of order too.
    bus.hang(Operations::PullRange);
    announceSome(5, 20);
    cloud.notifyMaxSeq(newest);
    announceSome(30, newest);
    // A lower maximum after a higher one plays the part of a notice that was overtaken.
    cloud.notifyMaxSeq(newest - 100);
    settle();
    // The hanging pulls are collected before serve() and answered by hand, which allows their
    // order to be shuffled.
    QList<BusRequest> pulls = bus.requestsOf(Operations::PullRange);
    std::shuffle(pulls.begin(), pulls.end(), random);
    cloud.serve();
    for (const BusRequest& pull : std::as_const(pulls))
        pull.reply(cloud.replyTo(pull));
    settle();

    QStringList listed;
    QMap<QString, QString> textOfId;
    // Anchor 0 asks for the newest page. A page has its oldest message first, so the id of entry 0
    // is the anchor for the next one, until a page comes back empty.
    for (QJsonArray older = pageBefore(0); !older.isEmpty();
         older = pageBefore(older[0].toObject()["msgId"].toString().toLongLong())) {
        // Going from the back keeps the order: a page of 381 to 400 prepends 400 first and 381
        // last, and the next page then goes before 381.
        for (int i = older.size() - 1; i >= 0; --i) {
            listed.prepend(older[i].toObject()["text"].toString());
            textOfId.insert(older[i].toObject()["msgId"].toString(), listed.first());
        }
        // New notices between two pages check that a message arriving meanwhile neither shifts nor
        // repeats an entry.
        announceSome(3, newest);
    }
    settle();

    EXPECT_EQ(listed, expected);
    EXPECT_EQ(storedTexts(), expected);
    // What the page was shown as new, it was shown once, and under the id that the list has.
    EXPECT_GT(shownMsgs().size(), 20);
    // take() removes the entry, so a message shown a second time under its id would find an empty
    // text and fail.
    for (const QJsonObject& shown : shownMsgs())
        EXPECT_EQ(textOfId.take(shown["msgId"].toString()), shown["text"].toString());
}

TEST_F(CatchUp, APageAskedForBeforeTheStoreHasStartedIsInOrder)
{
    host().cloud.signOut();
    // The old delegate has to be gone before the next sign-in, or the query would not meet a store
    // that has yet to start.
    ASSERT_TRUE(waitUntil([&] { return !manager->hasPullDelegate(); }));
    // The cloud's list of unread messages has the newest first, and dates them to the second.
    bus.handle(Operations::SyncUnread, [this](const BusRequest& request) {
        QJsonArray msgs;
        // The list holds 400 down to 381, and the reply is given 380, the number just below it.
        for (int seq = newest; seq > newest - 20; --seq)
            msgs.append(listedMessage(seq, text(QString::number(seq)),
                                      {{"receive_time", cloud.milliTimeOf(seq) / 1000}}));
        request.reply(unreadReply(msgs, newest - 20));
    });
    // The first task after a sign-in starts the store, and with it the pull delegate.
    host().cloud.signIn("u1");
    const QJsonArray older = pageBefore(0);
    cloud.notifyMaxSeq(newest);
    settle();

    // The page lists by id.
    QMap<qint64, int> numberOfId;
    // The map sorts by id and keeps one entry for a message that was both listed and shown. Its
    // values are the message numbers, so they ascend only if the ids follow the cloud's order.
    for (const QJsonValue msg : older)
        numberOfId.insert(msg["msgId"].toString().toLongLong(), msg["text"].toString().toInt());
    for (const QJsonObject& shown : shownMsgs())
        numberOfId.insert(shown["msgId"].toString().toLongLong(), shown["text"].toString().toInt());
    QStringList listed;
    for (const int number : numberOfId)
        listed.append(QString::number(number));
    // An empty list would count as sorted, so the size is checked as well.
    EXPECT_GE(listed.size(), 20);
    EXPECT_TRUE(std::ranges::is_sorted(numberOfId.values())) << qPrintable(listed.join(' '));
}

TEST_F(CatchUp, SignOutOrQuitAmidAPullLeavesItsReplyUnheard)
{
    bus.hang(Operations::PullRange);
    cloud.notifyMaxSeq(newest);
    const BusRequest ofFirstUser = bus.next(Operations::PullRange);
    host().cloud.signOut();
    ASSERT_TRUE(waitUntil([&] { return !manager->hasPullDelegate(); }));
    host().cloud.signIn("u2");
    settle();

    // The first user's pull is answered only now that the second has signed in. Had the reply been
    // heard, its messages would be stored.
    ofFirstUser.reply(cloud.replyTo(ofFirstUser));
    settle();
    EXPECT_EQ(storedTexts(), QStringList());

    manager->queryOldMsgList(0, 20);
    const BusRequest ofHistory = bus.next(Operations::PullRange);
    // The reply is sent right before the manager quits, so it may still be under way then. No
    // expectation follows: the test passes if the remaining events run without harm.
    ofHistory.reply(cloud.replyTo(ofHistory));
    bus.flush();
    manager.quit();
    drainEvents();
}

TEST_F(CatchUp, FailedPullsAreReported)
{
    const auto reported = [](const QString& status) {
        // Only the latest report is compared. In the second round that is still
        // "pull_old_msg_error" from the first, so "pull_error" has to be reported anew.
        return waitUntil(
            [&] { return host().usage.of("softbuss_status").last()["status_time"] == status; });
    };
    broadcast(cloud.broadcastOf(newest));
    ASSERT_TRUE(waitUntil([&] { return manager->maxSeqId() == newest; }));
    // The first failure is an error code of the bus itself; the second is a delivered reply whose
    // own status is not a success.
    const std::function<void()> failures[] = {
        [&] { bus.fail(Operations::PullRange, 7); },
        [&] {
            bus.answer(Operations::PullRange,
                       R"({"status_info":{"code":3,"msg":"busy"},"msgs":[],"min_seq_id":1})");
        },
    };

    for (const auto& fail : failures) {
        fail();
        cloud.notifyMaxSeq(newest + 1);
        EXPECT_TRUE(reported("pull_error"));

        // The page must get its 20 messages even though the pull behind the query fails.
        EXPECT_EQ(pageBefore(0).size(), 20);
        EXPECT_TRUE(reported("pull_old_msg_error"));
    }
}
