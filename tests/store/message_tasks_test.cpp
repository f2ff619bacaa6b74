/*
 * Checks the store's message tasks by their results and by the rows left behind: which messages a
 * query lists, which incoming ones count as known, and which stay hidden after the user clears the
 * history. The clearing tests put a second worker on the same file and user to play a restart, so
 * what they check must have been saved. They then bring in messages from both sides of the
 * clearing, along each road by which the cloud delivers them.
 */
#include "sdk/runtime/settings.h"
#include "tests/store/store_fixture.h"
#include "tests/support/running_manager.h"

#include <QDateTime>

using namespace Testing;

namespace {

/// The messages 1 to 8 under the client ids 101 to 108; 4 is hidden and 7 deleted.
struct MessageTasks : StoreFixture
{
    void SetUp() override
    {
        Msgs msgs;
        // A view of 1 hides message 4. With 7 deleted below, the visible ones are 1, 2, 3, 5, 6
        // and 8, the list that the tests start from.
        for (qint64 id = 1; id <= 8; ++id)
            msgs.append({.msgId = id, .clientId = quint64(100 + id), .view = id == 4});
        ASSERT_TRUE(insert(msgs));
        ASSERT_TRUE(succeeded(run(StoreTask::DeleteMsg, {{"msgId", 7}})));
    }
};

qint64 noonOf(int dayOfMay)
{
    // Noon in local time is far from midnight on both sides, so the message falls on the intended
    // day whatever the time zone.
    return QDateTime(QDate(2024, 5, dayOfMay), QTime(12, 0)).toSecsSinceEpoch();
}

} // namespace

TEST_F(MessageTasks, QueriesListTheRightMessagesInTheRightOrder)
{
    // The page queries pick the newest matches but list them oldest first: four from the end are
    // 3, 5, 6, 8, as 4 is hidden and 7 deleted. With containSelf the message itself uses up one of
    // the count. The query by client id also returns hidden and deleted messages, and 99, which
    // nobody has, gives them all. selectMsgs puts the newest first.
    const struct
    {
        StoreTask task;
        QVariantMap params;
        Ids expected;
    } cases[] = {
        {StoreTask::QueryLastMsgs, {{"count", 4}}, {3, 5, 6, 8}},
        {StoreTask::QueryLastMsgs, {{"count", 4}, {"containDelete", true}}, {5, 6, 7, 8}},
        {StoreTask::QueryFrontMsgs, {{"msgId", 8}, {"count", 3}}, {3, 5, 6}},
        {StoreTask::QueryFrontMsgs, {{"msgId", 8}, {"count", 3}, {"containSelf", true}}, {5, 6, 8}},
        {StoreTask::QueryFrontMsgs, {{"msgId", 1}, {"count", 3}}, {}},
        {StoreTask::InsertUnreadQueryFrontMsgs, {{"msgId", 3}, {"count", 5}}, {1, 2}},
        {StoreTask::QueryMsgsAfterSpecificClientId, {{"clientId", 103}}, {4, 5, 6, 7, 8}},
        {StoreTask::QueryMsgsAfterSpecificClientId, {{"clientId", 99}}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {StoreTask::selectMsgs, {{"condition", "msg_id > 5"}}, {8, 7, 6}},
    };
    for (const auto& [task, params, expected] : cases) {
        SCOPED_TRACE(testing::PrintToString(QVariant(params)));
        const QVariantMap result = run(task, params);
        EXPECT_TRUE(succeeded(result));
        EXPECT_EQ(idsOf(result["msgList"]), expected);
    }

    // Client id 107 belongs to the deleted message and still counts as known; an unknown id and a
    // message without one are left out.
    const QVariantMap known =
        runOn(StoreTask::QueryMsgsByClientId, {{.clientId = 9}, {.clientId = 107}, {}});
    EXPECT_EQ(known["findList"].value<QList<quint64>>(), QList<quint64>{107});
}

TEST_F(MessageTasks, OnlyMessagesThatAreNotStoredAreAdded)
{
    ASSERT_TRUE(
        insert({{.state = MsgState::Downloaded, .filePath = "/a", .msgId = 9, .serverId = 59}}));

    // The first two are known, one by client id and one by server id. The fourth repeats the
    // client id of the third within the same batch. The last is unknown, but its message id
    // belongs to another message, so it is reported as left out and not written over row 2.
    const QVariantMap result =
        runOn(StoreTask::InsertNewMsgs, {{.text = "known", .msgId = 20, .clientId = 101},
                                         {.text = "known too", .msgId = 21, .serverId = 59},
                                         {.text = "new", .msgId = 22, .clientId = 122},
                                         {.text = "twice", .msgId = 23, .clientId = 122},
                                         {.text = "id taken", .msgId = 2, .clientId = 124}});

    EXPECT_TRUE(succeeded(result));
    EXPECT_EQ(idsOf(result["addedList"]), Ids{22});
    EXPECT_EQ(idsOf(result["leftOutList"]), Ids{2});
    EXPECT_EQ(storedIds(), (Ids{1, 2, 3, 5, 6, 8, 9, 22}));
    // The known rows keep what they had: message 1 gets no text, and message 9 keeps its download
    // state and path, which the cloud's copy lacks.
    EXPECT_TRUE(stored(1) == (KMsg{.msgId = 1, .clientId = 101}));
    EXPECT_EQ(stored(9).state, MsgState::Downloaded);
    EXPECT_EQ(stored(9).filePath, "/a");
    EXPECT_EQ(stored(2).clientId, 102u);
}

TEST_F(MessageTasks, TaskWithoutItsParametersFailsAndChangesNothing)
{
    using enum StoreTask;
    for (const StoreTask task :
         {InsertDeviceData, InsertDeviceDatas, InsertMsg, InsertMsgs, QueryMsg, QueryLastMsgs,
          QueryFrontMsgs, QueryMsgsAfterSpecificClientId, DeleteMsg, UpdateMsg, selectMsgs,
          getCount, QueryMsgsByClientId, InsertOrUpdateMsgsByCliendId, UpdateSequenceRecord,
          RetrieveSequenceRealtedToMsg, InsertNewMsgs}) {
        // UpdateMsg gets its new values here but not which messages they are for. Were it to run
        // on all rows, view = 1 would hide them and the last check would find none.
        EXPECT_EQ(run(task, {{"updateValues", "view = 1"}}), (QVariantMap{{"isSuccess", false}}))
            << int(task);
    }
    EXPECT_TRUE(run(queryMsgs).isEmpty());
    // The tasks are numbered 0 to 22, so this is the first value past them; it gives an empty
    // result and not a failed one.
    EXPECT_TRUE(run(StoreTask(23)).isEmpty());
    EXPECT_EQ(storedIds(), (Ids{1, 2, 3, 5, 6, 8}));
}

TEST_F(MessageTasks, DeletedMessagesAreGoneForTheUserButStayInTheFile)
{
    EXPECT_FALSE(succeeded(run(StoreTask::QueryMsg, {{"msgId", 7}})));
    EXPECT_TRUE(succeeded(run(StoreTask::DeleteAllMsgs)));

    EXPECT_EQ(storedIds(), Ids{});
    // Deleting marks rows and does not remove them, so all eight are still counted, while a
    // condition that SQLite rejects gives 0 together with a failure.
    EXPECT_EQ(run(StoreTask::getCount, {{"condition", ""}}),
              (QVariantMap{{"count", 8}, {"isSuccess", true}}));
    EXPECT_EQ(run(StoreTask::getCount, {{"condition", "no_such = 1"}}),
              (QVariantMap{{"count", 0}, {"isSuccess", false}}));
}

using StoreStatistics = StoreFixture;
using UnreadTasks = StoreFixture;

TEST_F(UnreadTasks, OnlyUnknownMessagesAreInserted)
{
    const RunningManager manager;
    ASSERT_TRUE(insert({{.time = noonOf(1), .msgId = 1, .clientId = 101},
                        {.time = noonOf(2), .msgId = 2, .serverId = 22},
                        {.time = noonOf(9), .msgId = 3, .clientId = 103},
                        {.time = noonOf(9), .msgId = 4}}));
    const Msgs unread{
        // Row 1 of its day has no server id yet: this PC sent it, and the answer was lost.
        {.time = noonOf(1), .msgId = 11, .serverId = 21, .clientId = 111},
        {.time = noonOf(1), .msgId = 17, .serverId = 27, .clientId = 101}, // Row 1's copy.
        {.time = noonOf(2), .msgId = 12, .serverId = 22},                  // Known by server id.
        {.time = noonOf(2), .msgId = 13, .serverId = 23, .clientId = 103}, // Known by client id.
        {.time = noonOf(2), .senderDeviceId = "phone", .msgId = 14, .serverId = 24},
        {.time = noonOf(2), .senderDeviceId = "phone", .msgId = 15, .serverId = 25},
        {.time = noonOf(2), .senderDeviceId = "this-pc", .msgId = 16, .serverId = 26},
    };

    for (int round = 0; round < 2; ++round) {
        const QVariantMap result =
            runOn(StoreTask::InsertUnreadQueryLastMsgs, unread, {{"count", 20}});
        // Messages 11, 14, 15 and 16 are new. Message 11 is not merged with row 1 although they
        // share a time, and 13 is recognised by its client id although row 3 is from another day.
        // The page goes by message id, not time, so 3 and 4 from the 9th precede 11 from the 1st.
        // The second round must change nothing.
        EXPECT_EQ(idsOf(result["msgList"]), (Ids{1, 2, 3, 4, 11, 14, 15, 16}));
    }
    // Two rounds give a single report: the second one inserted nothing.
    EXPECT_EQ(host().usage.of("file_tranfer_gethistory"),
              (QList<KDcInfoC::Fields>{{{"number1", "3"}, {"number2", "1"}}}));
}

TEST_F(StoreStatistics, OnlyANewFileMakesThisANewDevice)
{
    const RunningManager manager;
    for (int start = 0; start < 2; ++start) {
        worker.reset();
        // Clears what the statistics remember, so that just the opening of the file decides. It
        // must come before the task that opens the file, and the report after it. The second start
        // finds the file in place and adds no report.
        KRelvaneMgr::statistics()->resetNewDeviceState();
        run(StoreTask::GetSequenceRange);
        KRelvaneMgr::statistics()->reportNewDevice();
        EXPECT_EQ(host().usage.of("file_tranfer_newdevice").size(), 1);
    }
}

using ClearedTasks = StoreFixture;

TEST_F(ClearedTasks, WhatTheCloudBringsAgainStaysClearedAcrossARestart)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // The user id matters here because the mark left by a clearing is kept per user; the second
    // worker needs the same one to find it.
    worker = std::make_unique<KRelvane::KStorageWorker>(path, "u1");
    // The one message there is to clear, so the clearing ends at number 40 and at a time 60 s ago.
    // Message 9 below, 30 s old, is from before the clearing itself but later than this one, and
    // is therefore shown.
    const KMsg pulled{.time = now - 60,
                      .senderDeviceId = "phone",
                      .msgId = 1,
                      .serverId = 21,
                      .clientId = 101,
                      .sequenceId = 40};
    ASSERT_TRUE(succeeded(runOn(StoreTask::InsertOrUpdateMsgsByCliendId, {pulled})));
    ASSERT_TRUE(succeeded(run(StoreTask::DeleteAllMsgs)));
    worker = std::make_unique<KRelvane::KStorageWorker>(path, "u1");

    // Each gives one message from before the clearing, which the store never had, and one after.
    const struct
    {
        StoreTask task;
        Msgs msgs;
        Ids shown;
    } cases[] = {
        {StoreTask::InsertOrUpdateMsgsByCliendId,
         {{.msgId = 2, .clientId = 102, .sequenceId = 12},
          {.msgId = 3, .clientId = 103, .sequenceId = 41}},
         {3}},
        // Offline messages have no numbers, but times.
        {StoreTask::InsertNewMsgs,
         {{.msgId = 4, .clientId = 104, .sequenceId = 39},
          {.msgId = 5, .clientId = 105, .sequenceId = 42},
          {.time = now - 3600, .msgId = 8, .serverId = 28, .clientId = 108},
          {.time = now - 30, .msgId = 9, .serverId = 29, .clientId = 109}},
         {5, 9}},
        // The cloud's list of unread messages tells their times, but not their numbers.
        {StoreTask::InsertUnreadQueryLastMsgs,
         {{.time = now - 3600, .msgId = 6, .serverId = 26, .clientId = 106},
          {.time = now + 60, .msgId = 7, .serverId = 27, .clientId = 107}},
         {3, 5, 7, 9}},
    };
    // The cases build on each other: the unread task answers with the whole page, which holds 3, 5
    // and 9 from the cases before it.
    for (const auto& [task, msgs, shown] : cases) {
        const QVariantMap result = runOn(task, msgs, {{"count", 20}});
        EXPECT_TRUE(succeeded(result)) << int(task);
        EXPECT_EQ(
            idsOf(result[task == StoreTask::InsertUnreadQueryLastMsgs ? "msgList" : "addedList"]),
            shown)
            << int(task);
    }
    EXPECT_EQ(storedIds(), (Ids{3, 5, 7, 9}));
    // Stored all the same, the older ones leave no hole for paging to fill.
    EXPECT_EQ(run(StoreTask::getCount, {{"condition", "msg_deleted = 1"}})["count"], 5);
}

namespace {

/// A road by which the cloud's messages reach the store.
struct Road
{
    const char* name;
    StoreTask task;
    // Whether messages on this road carry a sequence id; where they don't, their time alone can
    // tell on which side of a clearing they belong.
    bool numbered;
};

// The order matters, as one test picks roads by index.
constexpr Road roads[] = {
    {"pulled", StoreTask::InsertOrUpdateMsgsByCliendId, true},
    {"told while pulling is off", StoreTask::InsertNewMsgs, true},
    {"paged back to while pulling is off", StoreTask::InsertUnreadQueryLastMsgs, false},
    {"offered as offline while pulling is off", StoreTask::InsertNewMsgs, false},
};

/// A message of the phone's as the cloud gives it, by its clock and with its number when the road
/// tells numbers.
KMsg fromThePhone(qint64 id, qint64 sequenceId, qint64 cloudTime, bool numbered)
{
    // Both other ids follow from the message id: 3 gets server id 23 and client id 103. A sequence
    // id of 0 stands for none.
    return {.time = cloudTime,
            .senderDeviceId = "phone",
            .msgId = id,
            .serverId = 20 + id,
            .clientId = quint64(100 + id),
            .sequenceId = numbered ? sequenceId : 0};
}

// Takes the worker as an argument because the tests below use several, each with its own file and
// user. The count is there for the road that answers with a page.
QVariantMap storeBy(KRelvane::KStorageWorker& worker, const Road& road, const Msgs& msgs)
{
    QVariantMap params{{"count", 20}};
    params["msgList"].setValue(msgs);
    return worker.runTask(0, road.task, params);
}

/// Those of the messages that the road gives to the page.
Ids shownBy(const Road& road, const QVariantMap& result)
{
    // The unread road returns the page as it now stands and the others what they added, so for the
    // first the result also includes messages stored earlier.
    return idsOf(
        result[road.task == StoreTask::InsertUnreadQueryLastMsgs ? "msgList" : "addedList"]);
}

} // namespace

TEST_F(ClearedTasks, HoldByTheCloudsNumbersAndTimesWhicheverWayPullingWasAndIs)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // The cloud's clock is behind this PC's.
    const qint64 cloudNow = now - 100;
    // Each of the 16 pairs gets a new user and file, since a mark left by one pair would hide
    // messages in the next.
    int user = 0;
    for (const Road& before : roads) {
        for (const Road& after : roads) {
            SCOPED_TRACE(QString("%1, then %2").arg(before.name, after.name).toStdString());
            const QString userId = QString("clearer-%1").arg(++user);
            const QString file = host().path(userId + ".db");
            auto clearing = std::make_unique<KRelvane::KStorageWorker>(file, userId);
            ASSERT_TRUE(succeeded(
                storeBy(*clearing, before, {fromThePhone(1, 40, cloudNow - 5, before.numbered)})));
            // This PC's own, by its own clock, sent just before the "Clear".
            const QVariantMap sent =
                clearing->runTask(0, StoreTask::InsertMsg,
                                  {{"msg", QVariant::fromValue(KMsg{.time = now - 1,
                                                                    .senderDeviceId = "this-pc",
                                                                    .msgId = 2,
                                                                    .serverId = 22,
                                                                    .clientId = 102})}});
            ASSERT_TRUE(succeeded(sent));
            ASSERT_TRUE(succeeded(clearing->runTask(0, StoreTask::DeleteAllMsgs, {})));

            // When just one of the two roads tells numbers, there is nothing to compare 39 and 41
            // with, or no number to compare, and the time has to decide.
            KRelvane::KStorageWorker restarted(file, userId);
            // One from before the "Clear" that the store never had, and one that reached the cloud
            // 10 s after it.
            const QVariantMap result =
                storeBy(restarted, after,
                        {fromThePhone(3, 39, cloudNow - 10, after.numbered),
                         fromThePhone(4, 41, cloudNow + 10, after.numbered)});
            EXPECT_TRUE(succeeded(result));
            EXPECT_EQ(shownBy(after, result), Ids{4});
            EXPECT_EQ(
                idsOf(restarted.runTask(0, StoreTask::QueryLastMsgs, {{"count", 20}})["msgList"]),
                Ids{4});
        }
    }
}

TEST_F(ClearedTasks, NumberedOnesFromBeforeTheLastClearedOneStayClearedAboveTheMarksNumber)
{
    const qint64 cloudNow = QDateTime::currentSecsSinceEpoch() - 100;
    worker = std::make_unique<KRelvane::KStorageWorker>(path, "u1");
    // Told with its number, and then, with pulling off, the newest of what came while away.
    ASSERT_TRUE(succeeded(storeBy(*worker, roads[1], {fromThePhone(1, 40, cloudNow - 20, true)})));
    // This road tells no numbers, so the 45 is dropped. The clearing thus ends at number 40 but at
    // the time of this later message.
    ASSERT_TRUE(succeeded(storeBy(*worker, roads[3], {fromThePhone(2, 45, cloudNow - 5, false)})));
    ASSERT_TRUE(succeeded(run(StoreTask::DeleteAllMsgs)));
    worker = std::make_unique<KRelvane::KStorageWorker>(path, "u1");

    // Pulling on, the cloud gives the others that came while away, and those after the "Clear":
    // one in the second of the last that it took away is taken for one after it.
    const QVariantMap result =
        storeBy(*worker, roads[0],
                {fromThePhone(3, 42, cloudNow - 10, true), fromThePhone(4, 46, cloudNow - 5, true),
                 fromThePhone(5, 47, cloudNow + 10, true)});
    // Number 42 is above 40, yet its time is 5 s before the end of the clearing, so it stays
    // hidden. Number 46 has exactly that time and is shown, so the comparison must be strict.
    EXPECT_EQ(idsOf(result["addedList"]), (Ids{4, 5}));
}

TEST_F(ClearedTasks, AMarkOfAnEarlierVersionHidesNothingThatCameAfterIt)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const qint64 cloudNow = now - 100;
    int user = 0;
    for (const Road& after : roads) {
        SCOPED_TRACE(after.name);
        const QString userId = QString("clearer-%1").arg(++user);
        const QString file = host().path(userId + ".db");
        // That version kept this PC's time of the "Clear", and with pulling off no number.
        zvort::KPluginsSettings(QSettings::UserScope)
            .setValue(QString("zvorelvane/cleared/%1/seqId").arg(userId), 0);
        zvort::KPluginsSettings(QSettings::UserScope)
            .setValue(QString("zvorelvane/cleared/%1/time").arg(userId), now);
        // The saved time is this PC's now, and message 4 reached the cloud at now - 90, so going
        // by that time alone would hide it. The deleted rows have to tell where the clearing
        // ended: here at number 40, 5 s before the cloud's now.
        KMsg cleared = fromThePhone(1, 40, cloudNow - 5, true);
        KMsg own{.time = now - 1, .senderDeviceId = "this-pc", .msgId = 2, .clientId = 102};
        // Deleted on its own after the "Clear", and come to the cloud well after it.
        KMsg deletedLater = fromThePhone(5, 45, now + 5, true);
        for (KMsg* msg : {&cleared, &own, &deletedLater})
            msg->deleted = true;
        // This worker is made without a user id and merely fills the file; the one below, made for
        // the user, meets the mark and the deleted rows together.
        ASSERT_TRUE(succeeded(KRelvane::KStorageWorker(file).runTask(
            0, StoreTask::InsertMsgs,
            {{"msgList", QVariant::fromValue(Msgs{cleared, own, deletedLater})}})));

        KRelvane::KStorageWorker restarted(file, userId);
        const QVariantMap result = storeBy(restarted, after,
                                           {fromThePhone(3, 39, cloudNow - 10, after.numbered),
                                            fromThePhone(4, 41, cloudNow + 10, after.numbered)});
        EXPECT_TRUE(succeeded(result));
        EXPECT_EQ(shownBy(after, result), Ids{4});
    }
}
