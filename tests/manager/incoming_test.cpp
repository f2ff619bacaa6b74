/*
 * Follows messages on their way in, whether they come as single notices, pulled ranges, offline
 * batches or near-field transfers, and compares what ends up in the store, on the page, in toasts
 * and in acknowledgements. With pulling on, a notice that leaves a gap in the sequence starts a
 * PullRange request and waits for its answer; with pulling off, notices are taken as they come.
 * Offline batches arrive by broadcast after a cloud query, and are paged from the store without
 * being shown as new arrivals. Most tests load the page first, because a message that comes
 * earlier takes another path.
 */
#include "records/enums.h"
#include "sdk/db/db.h"
#include "store/msg_update.h"
#include "tests/manager/messaging_fixture.h"
#include "utils/host.h"

using namespace Testing;
using KRelvane::Msg::KMsg;

namespace {

// Leaves the page unloaded, so that a test can let a message in first. Until loadPage() has run,
// page is null and shownMsgs(), shownIds() and historyPages() must not be called.
struct Incoming : MessagingTest
{
    Incoming()
        : MessagingTest(Pulling::Off)
    {
    }
};

/// With the page loaded.
struct LoadedIncoming : MessagingTest
{
    explicit LoadedIncoming(Pulling pulling)
        : MessagingTest(pulling)
    {
        loadPage();
    }

    QStringList storedIds() const
    {
        QStringList ids;
        for (const KMsg& msg : stored())
            ids.append(QString::number(msg.msgId));
        return ids;
    }

    // The page gets ids as strings while the store keeps numbers; storedIds() converts them, so
    // the two lists can be compared directly.
    QStringList shownIds() const
    {
        QStringList ids;
        for (const QJsonObject& msg : shownMsgs())
            ids.append(msg["msgId"].toString());
        return ids;
    }
};

struct IncomingInSequence : LoadedIncoming
{
    IncomingInSequence()
        : LoadedIncoming(Pulling::On)
    {
    }

    /// The messages go in newest first.
    void answerPull(const QJsonArray& msgs)
    {
        // min_seq_id is read from the last entry, so the list must not be empty and its oldest
        // message has to come last: 4, 3, 2 gives 2.
        reply(Operations::PullRange,
              compactJson({{"status_info", QJsonObject{{"code", 0}, {"msg", ""}}},
                           {"msgs", msgs},
                           {"min_seq_id", msgs.last()["seq_id"]}}));
    }
};

struct IncomingEitherWay : LoadedIncoming, testing::WithParamInterface<Pulling>
{
    IncomingEitherWay()
        : LoadedIncoming(GetParam())
    {
    }
};

// The generator replaces the index in the test name, which then ends in /Pulling or /NotPulling.
INSTANTIATE_TEST_SUITE_P(, IncomingEitherWay, testing::Values(Pulling::Off, Pulling::On),
                         [](const auto& info) {
                             return info.param == Pulling::On ? "Pulling" : "NotPulling";
                         });

// Builds a payload meant for one selected device. "this-pc" is the id of the device the tests run
// as, so another id makes the message somebody else's.
QString sharedWith(const QString& deviceId, const QString& body)
{
    return payload(
        {{"body", body}, {"send_source", 1}, {"selected_deviceid", QJsonArray{deviceId}}});
}

} // namespace

TEST_F(IncomingInSequence, NextMessageIsAcknowledgedStoredShownAndToastedOnce)
{
    const QString notice = messageNotice(1, text("hello"));
    broadcast(notice);
    broadcast(notice);
    broadcast(notice);

    // A copy that the store holds already is acknowledged again, and goes no further.
    EXPECT_EQ(acknowledged(), QStringList({"501-0", "501-0", "501-0"}));
    ASSERT_EQ(storedTexts(), QStringList("hello"));
    EXPECT_EQ(stored()[0].senderDeviceName, "My phone");
    EXPECT_EQ(stored()[0].clientId, 9001);
    // The page has to know the message by the id of its row, or later calls from the page would
    // not find it.
    EXPECT_EQ(shownIds(), storedIds());
    EXPECT_EQ(toastLines(), QStringList("hello"));
    EXPECT_EQ(manager->maxSeqId(), 1);
    EXPECT_FALSE(isPanelVisible());
}

TEST_F(IncomingInSequence, GapIsPulledAndShownUnderTheStoredIds)
{
    broadcast(messageNotice(1, text("one")));
    // After 1, number 4 leaves 2 and 3 missing, so it is held back until the range has been
    // pulled.
    broadcast(messageNotice(4, text("four")));
    EXPECT_EQ(shownTexts(), QStringList("one"));

    answerPull({listedMessage(4, text("four")), listedMessage(3, "not a payload"),
                listedMessage(2, text("two"))});

    // The unreadable message 3 is skipped without stopping the others. Of the pulled messages just
    // the newest, 4, raises a toast, and the range is reported once, as 504-0.
    EXPECT_EQ(shownTexts(), QStringList({"one", "two", "four"}));
    EXPECT_EQ(shownIds(), storedIds());
    EXPECT_EQ(shownMsgs().last()["seqId"], 4);
    EXPECT_EQ(toastLines(), QStringList({"one", "four"}));
    EXPECT_EQ(acknowledged(), QStringList({"501-0", "504-0"}));
}

TEST_F(IncomingInSequence, FileThatCameDirectlyTakesItsPlaceInTheSequenceOnThePage)
{
    // 9001 is also the client id that notice 1 carries, so the notice is matched to this row. The
    // page then gets message 7 with sequence number 1 in place of a second message, and no toast
    // is raised.
    manager->insertMsg({.type = KMsgType::NearFieldFile,
                        .fileName = "a.txt",
                        .msgId = 7,
                        .clientId = 9001,
                        .multiClientId = 9001});
    settle();

    const QString file = payload({{"type", 2}, {"fid", "f1"}, {"fname", "a.txt"}, {"fsize", 3}});
    broadcast(messageNotice(1, file));
    ASSERT_EQ(shownMsgs().size(), 1);
    EXPECT_EQ(shownMsgs()[0]["msgId"], "7");
    EXPECT_EQ(shownMsgs()[0]["seqId"], 1);
    EXPECT_EQ(toastLines(), QStringList());

    // Without it the page would take the next message for one after a gap, and ask for history.
    broadcast(messageNotice(2, text("next")));
    EXPECT_EQ(shownMsgs().last()["seqId"], 2);
    EXPECT_EQ(bus.requestsOf(Operations::PullRange).size(), 0);
}

TEST_F(IncomingInSequence, PulledFileIsFoundByItsNearFieldCopy)
{
    const QString file = payload({{"type", 2}, {"fid", "f1"}, {"fname", "a.txt"}, {"fsize", 3}});
    broadcast(messageNotice(1, text("one")));
    broadcast(messageNotice(3, text("three")));
    answerPull({listedMessage(3, text("three")), listedMessage(2, file)});

    ASSERT_TRUE(waitUntil([&] { return stored().size() == 3; }));
    // A file repeats its client id in multiClientId, by which a near-field copy can be matched; a
    // text leaves it at 0.
    for (const KMsg& msg : stored())
        EXPECT_EQ(msg.multiClientId, msg.fileId.isEmpty() ? 0 : msg.clientId) << msg.clientId;
}

TEST_F(IncomingInSequence, ToastOfAPulledFileOpensTheStoredMessage)
{
    const QString file = payload({{"type", 2}, {"fid", "f1"}, {"fname", "a.txt"}, {"fsize", 3}});
    // Nothing has come before, so number 2 already counts as following a gap and the file arrives
    // by the pull.
    broadcast(messageNotice(2, file));
    answerPull({listedMessage(2, file)});

    const BusRequest toast = bus.next(Operations::ShowToast);
    // Plays the click on the toast. The toast has to carry the id of the stored row: with another
    // id there would be no download request for f1.
    toast.reply(
        compactJson({{"toastId", toast.replyTaskId}, {"action", "look file"}, {"reason", 3}}));
    settle();

    // The engine downloads only what it finds in the store.
    EXPECT_THAT(bus.next(Operations::DownloadFile).body.toStdString(), testing::HasSubstr("f1"));
    EXPECT_TRUE(isPanelVisible());
}

TEST_F(IncomingInSequence, PulledMessageForAnotherDeviceIsOnlyStored)
{
    broadcast(messageNotice(3, text("gap")));
    // Message 3 is the newest but meant for the tablet, so it is stored without being shown, and
    // the toast falls to 2, the newest one for this device.
    answerPull({listedMessage(3, sharedWith("tablet", "theirs")),
                listedMessage(2, sharedWith("this-pc", "mine")),
                listedMessage(1, sharedWith("this-pc", "old"),
                              {{"receive_time", 0}, {"milli_rec_time", 5000}})});

    EXPECT_EQ(storedTexts(), QStringList({"old", "mine", "theirs"}));
    ASSERT_EQ(shownTexts(), QStringList({"old", "mine"}));
    // With receive_time at 0 the time comes from milli_rec_time, turned into seconds: 5000 gives
    // 5.
    EXPECT_EQ(shownMsgs()[0]["time"], 5);
    EXPECT_EQ(shownMsgs()[1]["funcSource"], "1");
    EXPECT_EQ(toastLines(), QStringList("mine"));
    EXPECT_EQ(host().usage.of("notice_system_pageshow").value(0)["num"], "1");
}

TEST_P(IncomingEitherWay, NoticeTakesThePlaceOfItsNearFieldTransfer)
{
    // This row has no client id to match by. What it shares with the notice is the file name and
    // the number 42, as ownerId here and as nfid there.
    manager->insertMsg({.type = KMsgType::NearFieldFile,
                        .senderDeviceId = "phone",
                        .fileName = "a.png",
                        .msgId = 7,
                        .extInfo = R"({"ownerId":"42"})"});
    broadcast(messageNotice(
        1, payload(
               {{"type", 2}, {"fid", "f1"}, {"fname", "a.png"}, {"nfid", 42}, {"picwidth", 640}})));

    // The row keeps its id and takes over the notice's client id and thumbnail. On the page,
    // extInfo joins the ownerId of the transfer with the picture width of the notice.
    ASSERT_EQ(storedIds(), QStringList("7"));
    EXPECT_EQ(stored()[0].multiClientId, 9001);
    EXPECT_TRUE(stored()[0].thumbnail);
    ASSERT_EQ(shownIds(), QStringList("7"));
    EXPECT_EQ(shownMsgs()[0]["extInfo"].toObject()["ownerId"], "42");
    EXPECT_EQ(shownMsgs()[0]["extInfo"].toObject()["picWidth"], 640);
}

TEST_F(Incoming, OnlyNewsForThisDeviceInterruptsTheUser)
{
    loadPage();
    const QDateTime now = QDateTime::currentDateTime();
    // The first four notices each have one reason to stay silent: already handled, meant for
    // another device, nine days old, or two days ahead. They are still stored and shown. The jump
    // from 4 to 9 and back to 6 does no harm, since nothing is pulled here.
    broadcast(messageNotice(1, text("handled"), {{"is_handle", true}}));
    broadcast(messageNotice(2, sharedWith("tablet", "theirs")));
    broadcast(messageNotice(3, text("stale"), {{"time", now.addDays(-9).toMSecsSinceEpoch()}}));
    broadcast(messageNotice(4, text("future"), {{"time", now.addDays(2).toMSecsSinceEpoch()}}));
    broadcast(messageNotice(9, sharedWith("this-pc", "mine")));
    // The panel has to become active after "mine" and before "watched": an active panel suppresses
    // the toast.
    activatePanel();
    broadcast(messageNotice(6, text("watched")));

    EXPECT_EQ(shownTexts(),
              QStringList({"handled", "theirs", "stale", "future", "mine", "watched"}));
    EXPECT_EQ(stored().size(), 6);
    EXPECT_EQ(toastLines(), QStringList("mine"));
}

TEST_F(Incoming, PanelStandsInForTheToastWhereThereAreNone)
{
    // Hiding this entry takes the toasts away, so the panel has to come up by itself.
    host().entries.hidden = QStringList("app/filetransfer");
    loadPage();
    broadcast(messageNotice(1, text("hello")));

    EXPECT_TRUE(isPanelVisible());
    EXPECT_EQ(toastLines(), QStringList());
}

TEST_F(Incoming, MessageThatThePageMissedIsFlaggedInItsHistory)
{
    // The notice creates the panel, but no page is there yet to be told. The history therefore
    // marks the message with recvReport once the page asks for it.
    broadcast(messageNotice(1, text("early")));
    EXPECT_TRUE(manager->isPanelCreated());

    loadPage();
    manager->queryOldMsgList(0, 20);
    reply(Operations::SyncUnread, unreadReply({}));

    const QJsonArray msgs = page->waitForEvent("event.softbuss.query.msg")["msgs"].toArray();
    ASSERT_EQ(msgs.size(), 1);
    EXPECT_EQ(msgs[0]["recvReport"], true);
}

TEST_F(Incoming, NearFieldMessageShowsThePanelOnlyWhereThereAreNoToasts)
{
    loadPage();
    const auto receive = [&](const KMsg& msg) {
        // The signal is emitted from another thread, so the message has to cross to the manager's
        // thread before anything can be checked; settle() waits for that.
        runOffThread([&] { emit KRelvaneMgr::transferTask()->sigNearFieldMessageNotice(msg); });
        settle();
    };

    receive({.text = "quiet"});
    EXPECT_FALSE(isPanelVisible());
    // Without the installed plugin there are no toasts, and the same kind of message now shows the
    // panel.
    host().plugins.paths.clear();
    receive({.text = "loud"});
    EXPECT_TRUE(isPanelVisible());

    EXPECT_EQ(shownTexts(), QStringList({"quiet", "loud"}));
    EXPECT_EQ(stored().size(), 0);
}

TEST_F(Incoming, RepeatedMessageKeepsItsRowAndIsAnnouncedOnce)
{
    using namespace KRelvane;
    loadPage();
    const QString file = payload({{"type", 2}, {"fid", "f1"}, {"fname", "a.txt"}, {"fsize", 3}});
    broadcast(messageNotice(1, file));
    ASSERT_EQ(stored().size(), 1);
    const qint64 msgId = stored()[0].msgId;
    // Gives the row a state and a path that no incoming message carries, so a repeat that
    // overwrote the row would be noticed.
    manager->updateMsg(msgId, {{MsgField::state, toNumber(MsgState::Downloaded)},
                               {MsgField::path, "/home/u1/a.txt"}});
    settle();

    broadcast(messageNotice(1, file));
    broadcast(offlineReply({listedMessage(1, file)}));
    // A known message beside a new one must not hold the new one back: "two" is stored, yet raises
    // no toast.
    broadcast(offlineReply({listedMessage(1, file), listedMessage(2, text("two"))}));

    const QList<KMsg> rows = stored();
    ASSERT_EQ(rows.size(), 2);
    // The row is looked up by its file name, so the check does not depend on where "two" is
    // sorted.
    const auto kept = std::ranges::find(rows, QString("a.txt"), &KMsg::fileName);
    ASSERT_NE(kept, rows.end());
    EXPECT_EQ(kept->msgId, msgId);
    EXPECT_EQ(kept->state, MsgState::Downloaded);
    EXPECT_EQ(kept->filePath, "/home/u1/a.txt");
    EXPECT_THAT(storedTexts(), testing::Contains("two"));
    ASSERT_EQ(shownMsgs().size(), 1);
    EXPECT_EQ(shownMsgs()[0]["msgId"], QString::number(msgId));
    EXPECT_EQ(toastLines().size(), 1);
}

TEST_F(Incoming, OfflineFileIsFoundByItsNearFieldCopy)
{
    const QString file = payload({{"type", 2}, {"fid", "f1"}, {"fname", "a.txt"}, {"fsize", 3}});
    loadPage();
    broadcast(R"(act=broadcast&relvaneOfflineMsgNotice={"count":2})");
    // This completes the query call itself; the messages follow in a broadcast of their own.
    host().cloud.callsOf("queryRelvaneOfflineMsg").last().reply();
    broadcast(offlineReply({listedMessage(5, file), listedMessage(4, text("four"))}));

    ASSERT_TRUE(waitUntil([&] { return stored().size() == 2; }));
    for (const KMsg& msg : stored())
        EXPECT_EQ(msg.multiClientId, msg.fileId.isEmpty() ? 0 : msg.clientId) << msg.clientId;
}

TEST_F(Incoming, OfflineMessagesAreFetchedStoredAndAcknowledged)
{
    using Args = QMap<QString, QString>;
    const auto queries = [] { return host().cloud.callsOf("queryRelvaneOfflineMsg"); };
    loadPage();

    // A count of 0 starts no query, so the single call below belongs to the second notice. It asks
    // for 10 messages although 3 were announced.
    broadcast(R"(act=broadcast&relvaneOfflineMsgNotice={"count":0})");
    broadcast(R"(act=broadcast&relvaneOfflineMsgNotice={"count":3})");
    ASSERT_EQ(queries().size(), 1);
    EXPECT_EQ(queries()[0].args, Args({{"count", "10"}, {"lastCur", "0"}, {"lastMaxCur", "0"}}));
    queries()[0].reply();

    broadcast("act=broadcast&relvaneOfflineMsgReply=bm8ganNvbg");
    broadcast(offlineReply({listedMessage(5, text("five"), {{"receive_time", 50}}),
                            listedMessage(4, "broken"),
                            listedMessage(3, text("three"), {{"receive_time", 30}})},
                           502));
    EXPECT_EQ(storedTexts(), QStringList({"three", "five"}));
    // One span covers the batch from newest to oldest, 505 to 503, and with it the unreadable
    // message 4, which is not stored.
    EXPECT_EQ(acknowledged(), QStringList("505-503"));
    EXPECT_EQ(toastLines(), QStringList("five"));
    EXPECT_FALSE(isPanelVisible());

    // Paging goes on from the cursors. A later batch raises no toast, but a handled one the panel.
    manager->queryOldMsgList(0, 20);
    // lastCur 502 is the cursor that came with the batch, and lastMaxCur 505 that of its newest
    // message.
    EXPECT_EQ(queries().last().args,
              Args({{"count", "20"}, {"lastCur", "502"}, {"lastMaxCur", "505"}}));
    broadcast(offlineReply(
        {listedMessage(2, text("two"), {{"receive_time", 20}}),
         listedMessage(1, text("one"), {{"receive_time", 10}, {"handle_status", 200}})}));
    EXPECT_EQ(toastLines().size(), 1);
    EXPECT_TRUE(isPanelVisible());

    // The page came out short, so both sources are asked until they are dry.
    broadcast(offlineReply({}));
    reply(Operations::SyncUnread, unreadReply({}));
    EXPECT_EQ(historyPages(), QList<QStringList>({{"one", "two", "three", "five"}}));
    EXPECT_EQ(shownTexts(), QStringList());
}

TEST_P(IncomingEitherWay, MessagesAreAcknowledgedOnlyOnceTheyAreStored)
{
    const QString notice = messageNotice(1, text("one"));
    const QString batch =
        offlineReply({listedMessage(3, text("three")), listedMessage(2, text("two"))});
    // While this second connection holds its transaction, the module cannot write to the same
    // database. The messages arrive but are not stored, so no acknowledgement may go out.
    zvolite::KDB writer;
    ASSERT_TRUE(writer.open(KUtils::getUserDataDir() + "/relvane.db", false)
                && writer.beginTransaction());

    broadcast(notice);
    broadcast(batch);
    EXPECT_THAT(acknowledged(), testing::IsEmpty());
    EXPECT_THAT(storedTexts(), testing::IsEmpty());

    // The cloud has not been told, and so offers them again.
    writer.rollbackTransaction();
    broadcast(notice);
    broadcast(batch);
    // The repeated messages are taken as new, which shows that the failed attempt left no mark of
    // them as seen.
    EXPECT_EQ(acknowledged(), QStringList({"501-0", "503-502"}));
    EXPECT_THAT(storedTexts(), testing::UnorderedElementsAre("one", "two", "three"));
}
