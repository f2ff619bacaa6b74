/*
 * Plays a user paging back through older messages, with the cloud's unread list behind the local
 * store. queryOldMsgList() asks for a page before an anchor id, SyncUnread requests fetch what the
 * store lacks, and the result reaches the page as a history event. The tests answer the requests
 * by hand and in order, which lets them look at the state between two replies.
 */
#include "tests/manager/messaging_fixture.h"

using namespace Testing;

namespace {

/// Older messages as they are paged without a pull delegate.
struct UnreadHistory : MessagingTest
{
    UnreadHistory()
        : MessagingTest(Pulling::Off)
    {
        loadPage();
    }

    // Receive times rise with the number, so a higher number is a newer message.
    static QJsonObject numbered(int number)
    {
        return listedMessage(number, text(QString::number(number)),
                             {{"receive_time", 1'700'000'000 + number}});
    }

    QString lastCursors() const
    {
        const QJsonObject request = bus.requestsOf(Operations::SyncUnread).last().json();
        return QString("%1 %2").arg(request["next_cur"].toInt()).arg(request["last_cur"].toInt());
    }
};

} // namespace

TEST_F(UnreadHistory, ShortPageIsFilledFromTheCloudUntilThatIsDry)
{
    manager->queryOldMsgList(0, 3);
    reply(Operations::SyncUnread, unreadReply({numbered(5), numbered(4)}, 503));
    EXPECT_EQ(historyPages().size(), 0);
    // Two messages do not fill a page of three, so a second request goes out: 503 is the cursor of
    // the reply, 505 that of message 5.
    EXPECT_EQ(lastCursors(), "503 505");

    reply(Operations::SyncUnread,
          unreadReply({numbered(3), listedMessage(9, "broken"), numbered(2)}, 501));
    ASSERT_EQ(historyPages(), QList<QStringList>({{"3", "4", "5"}}));

    // The store now holds 2, 3, 4, 5, so index 1 is message 3 and just 2 is older. The empty reply
    // marks the cloud as dry, which is why the repeated query adds no fourth request.
    const qint64 anchor = stored()[1].msgId;
    manager->queryOldMsgList(anchor, 3);
    reply(Operations::SyncUnread, unreadReply({}));
    manager->queryOldMsgList(anchor, 3);
    settle();

    EXPECT_EQ(historyPages().mid(1), QList<QStringList>({{"2"}, {"2"}}));
    EXPECT_EQ(bus.requestsOf(Operations::SyncUnread).size(), 3);
    EXPECT_EQ(shownMsgs().size(), 0);
}

TEST_F(UnreadHistory, MessagesOfOneSecondKeepTheirOrder)
{
    const auto ofOneSecond = [](int number) {
        return listedMessage(number, text(QString::number(number)),
                             {{"receive_time", 1'700'000'000}});
    };
    manager->queryOldMsgList(0, 3);
    reply(Operations::SyncUnread, unreadReply({ofOneSecond(3), ofOneSecond(2), ofOneSecond(1)}));

    EXPECT_EQ(storedTexts(), QStringList({"1", "2", "3"}));
    EXPECT_EQ(historyPages(), QList<QStringList>({{"1", "2", "3"}}));
}

TEST_F(UnreadHistory, StoreAnswersAloneWhileTheCloudFails)
{
    manager->insertMsg({.text = "kept", .msgId = 1});
    for (int attempt = 1; attempt <= 2; ++attempt) {
        manager->queryOldMsgList(0, 20);
        // A failure does not count as a dry cloud: the second attempt sends a request again.
        bus.next(Operations::SyncUnread).fail(7);
        settle();
    }

    EXPECT_EQ(historyPages(), QList<QStringList>({{"kept"}, {"kept"}}));
    EXPECT_EQ(shownMsgs().size(), 0);
}

TEST_F(UnreadHistory, EmptyListGetsItsHintOnce)
{
    // A failed count proves nothing about the list, so its zero brings no hint.
    manager->onQueryCountResult(1, {{"isSuccess", false}, {"count", 0}});
    EXPECT_EQ(shownMsgs().size(), 0);

    manager->queryOldMsgList(0, 20);
    reply(Operations::SyncUnread, unreadReply({}));
    EXPECT_EQ(page->waitForEvent("event.softbuss.recv.msg")["type"], 4);

    manager->queryOldMsgList(0, 20);
    settle();
    manager->insertPhonePositionMsg();
    ASSERT_EQ(stored().size(), 2);
    EXPECT_EQ(stored()[0].type, KMsgType::NoMessagesHint);
    EXPECT_EQ(stored()[1].type, KMsgType::PhonePositionHint);
    EXPECT_EQ(shownMsgs().size(), 2);
}

TEST_F(UnreadHistory, NextUserStartsAfreshAndGetsNoneOfTheLastOnesMessages)
{
    manager->queryOldMsgList(0, 3);
    reply(Operations::SyncUnread, unreadReply({numbered(5)}, 504));
    // One message for a page of three leaves a follow-up request open. It is held here and
    // answered after the next user has signed in.
    const BusRequest ofFirstUser = bus.next(Operations::SyncUnread);

    host().cloud.signOut();
    settle();
    host().cloud.signIn("u2");
    settle();
    manager->queryOldMsgList(0, 3);
    EXPECT_EQ(lastCursors(), "0 0");

    ofFirstUser.reply(unreadReply({numbered(4)}, 503));
    settle();
    EXPECT_EQ(storedTexts(), QStringList());
}
