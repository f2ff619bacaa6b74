#include "tests/store/store_fixture.h"
#include "tests/support/running_manager.h"

#include <sqlite3.h>

#include <atomic>
#include <thread>

using namespace Testing;

namespace {

struct StoreFacade : testing::Test
{
    KMsg stored(qint64 msgId)
    {
        KMsg msg;
        runOffThread([&] { manager->syncQueryMsg(msgId, &msg); });
        return msg;
    }

    RunningManager manager;
};

/// Counts the statements that this thread runs, on the connections opened while it exists.
class StatementsOfThisThread
{
public:
    StatementsOfThisThread() { sqlite3_auto_extension(asEntryPoint(&watch)); }
    ~StatementsOfThisThread() { sqlite3_cancel_auto_extension(asEntryPoint(&watch)); }

    static inline std::atomic<int> count = 0;

private:
    static void (*asEntryPoint(int (*entry)(sqlite3*, char**, const void*)))()
    {
        return reinterpret_cast<void (*)()>(entry);
    }

    static int watch(sqlite3* db, char**, const void*)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &countIfOnThread, nullptr);
        return SQLITE_OK;
    }

    static int countIfOnThread(unsigned, void*, void*, void*)
    {
        if (std::this_thread::get_id() == thread)
            ++count;
        return 0;
    }

    static inline const std::thread::id thread = std::this_thread::get_id();
};

} // namespace

TEST_F(StoreFacade, UpdateSetsEveryNamedColumnAndNoOther)
{
    const QString nasty = QString(R"(a\_'%1'', view='9)") + QChar::Null;
    manager->insertMsgs({{.text = "kept", .msgId = 1, .cloudPath = "kept"}, {.msgId = 2}});

    manager->updateMsg(1, {{"path", nasty},
                           {"state", 2},
                           {"fileId", "id"},
                           {"fileName", "name"},
                           {"fileSize", "5000000000"},
                           {"taskId", "task"},
                           {"isThumbnail", true},
                           {"thumbnailPath", "thumb"},
                           {"cloudPath", QVariant()},
                           {"recipientDeviceId", "to"},
                           {"type", 3},
                           {"clientId", 7},
                           {"multiClientId", 8},
                           {"sender_device_name", "phone"},
                           {"server_id", 9},
                           {"sequence_id", 10},
                           {"msg_text", "ignored"}});
    manager->updateMsgWithClientId(7, {{"view", 1}});

    EXPECT_TRUE((stored(1)
                 == KMsg{.type = KMsgType::NearFieldFile,
                         .state = MsgState::Downloaded,
                         .text = "kept",
                         .senderDeviceName = "phone",
                         .recipientDeviceId = "to",
                         .fileId = "id",
                         .fileName = "name",
                         .fileSize = 5'000'000'000,
                         .filePath = nasty,
                         .taskId = "task",
                         .msgId = 1,
                         .serverId = 9,
                         .clientId = 7,
                         .thumbnail = true,
                         .thumbnailPath = "thumb",
                         .cloudPath = "kept",
                         .multiClientId = 8,
                         .sequenceId = 10,
                         .view = 1}));
    EXPECT_TRUE(stored(2) == KMsg{.msgId = 2});
}

TEST_F(StoreFacade, ClientIdZeroNeitherClashesNorMatches)
{
    manager->insertMsg({.msgId = 1});
    runOffThread([&] {
        KMsg found;
        EXPECT_FALSE(manager->syncQueryMsgByMultiClientId(0, &found));
    });
    manager->insertMsg({.msgId = 2});

    // What two sends that failed leave behind.
    manager->updateMsg(1, {{"state", 5}, {"clientId", 0}});
    manager->updateMsg(2, {{"state", 5}, {"clientId", 0}});
    manager->updateMsgWithClientId(0, {{"state", 6}});

    EXPECT_EQ(stored(1).state, MsgState::SendFailed);
    EXPECT_EQ(stored(2).state, MsgState::SendFailed);
}

TEST_F(StoreFacade, SentStaysSentWhicheverThreadReports)
{
    constexpr qint64 last = 200;
    for (qint64 id = 1; id <= last; ++id)
        manager->insertMsg({.msgId = id});

    const auto report = [&](qint64 first, int state) {
        for (qint64 id = first; id <= last; id += 2)
            manager->updateMsg(id, {{"state", state}});
    };
    for (const int state : {6, 5}) {
        const std::jthread other(report, 1, state);
        report(2, state);
    }

    runOffThread([&] {
        Msgs sent;
        EXPECT_TRUE(manager->syncSelectMsgs("status = 6", &sent));
        EXPECT_EQ(sent.size(), last);
    });
}

TEST_F(StoreFacade, BlockingCallsRefuseTheGuiThreadAndWorkOnAnyOther)
{
    manager->insertMsgs({{.msgId = 1}, {.msgId = 2}, {.msgId = 3}});
    const auto changeAll = [&](bool expected) {
        manager->updateMsg(1, {{"fileId", "changed"}}, true);
        EXPECT_EQ(manager->syncRemoveMsg(2), expected);
        EXPECT_EQ(manager->syncInsertMsg({.msgId = 4}), expected);
    };

    changeAll(false);
    EXPECT_FALSE(manager->syncClearAllMsg());
    EXPECT_EQ(stored(1).fileId, "");
    EXPECT_EQ(stored(2).msgId, 2);

    runOffThread([&] { changeAll(true); });
    manager->removeMsg(3);
    EXPECT_EQ(stored(1).fileId, "changed");
    EXPECT_EQ((Ids{stored(2).msgId, stored(3).msgId, stored(4).msgId}), (Ids{0, 0, 4}));

    runOffThread([&] { EXPECT_TRUE(manager->syncClearAllMsg()); });
    EXPECT_EQ(stored(4).msgId, 0);
}

TEST_F(StoreFacade, MultiClientIdFindsAMessageOnlyWhenItIsUnambiguous)
{
    manager->insertMsgs({{.msgId = 1, .multiClientId = 7},
                         {.msgId = 2, .multiClientId = 8},
                         {.msgId = 3, .multiClientId = 8}});

    runOffThread([&] {
        KMsg found;
        EXPECT_TRUE(manager->syncQueryMsgByMultiClientId(7, &found));
        EXPECT_FALSE(manager->syncQueryMsgByMultiClientId(8, &found));
        EXPECT_FALSE(manager->syncQueryMsgByMultiClientId(9, &found));
        EXPECT_EQ(found.msgId, 1);
    });
}

TEST_F(StoreFacade, ExtInfoIsMergedAndLeadsFromOwnerToMessageAndBack)
{
    manager->insertMsgs({{.senderDeviceId = "from",
                          .recipientDeviceId = "to",
                          .msgId = 1,
                          .extInfo = R"({"picWidth":40,"recvTime":5})"},
                         {.msgId = 2, .extInfo = "rubbish"},
                         {.msgId = 3, .extInfo = R"({"ownerId":"o'_1"})", .deleted = true}});

    runOffThread([&] {
        EXPECT_TRUE(manager->syncUpdateMsgExtInfo(
            1, {{"ownerId", "O'_1"}, {"recvTime", 0}, {"picWidth", QVariant()}}));
        EXPECT_FALSE(manager->syncUpdateMsgExtInfo(3, {{"ownerId", "x"}}));

        QString msgId, sender, recipient;
        KRelvane::KMsgExtInfo info;
        EXPECT_TRUE(manager->syncFindMsgByOwnerId("o'_1", &msgId, &sender, &recipient, &info));
        EXPECT_EQ((QStringList{msgId, sender, recipient}), (QStringList{"1", "from", "to"}));
        EXPECT_TRUE((info == KRelvane::KMsgExtInfo{.ownerId = "O'_1", .picWidth = 40}));
        EXPECT_FALSE(manager->syncFindMsgByOwnerId("other", nullptr, nullptr, nullptr, nullptr));

        EXPECT_EQ(manager->syncGetOwnerIdByMsgId("1"), "O'_1");
        for (const char* none : {"2", "3", "1 OR 1"})
            EXPECT_EQ(manager->syncGetOwnerIdByMsgId(none), "") << none;
    });
}

TEST(Restart, NewMessagesNeverGetTheIdsOfStoredOnes)
{
    const auto storeText = [](const RunningManager& manager, const QString& text) {
        const qint64 id = KRelvaneMgr::clientIdGenerator()->makeClientId(1'700'000'000);
        manager->insertMsg({.text = text, .msgId = id});
        return id;
    };
    {
        const RunningManager firstRun;
        storeText(firstRun, "first");
        firstRun->removeMsg(storeText(firstRun, "deleted"));
    }

    const RunningManager secondRun;
    storeText(secondRun, "second");

    const QVariantMap rows = KRelvaneMgr::storage()->runTaskSync(
        StoreTask::QueryLastMsgs, {{"count", 10}, {"containDelete", true}});
    EXPECT_EQ(idsOf(rows["msgList"]),
              (Ids{17'000'000'000'000'001, 17'000'000'000'000'002, 17'000'000'000'000'003}));
}

TEST(Restart, StoredIdsAreSkippedWithoutTheGuiThreadReadingTheFile)
{
    const StatementsOfThisThread statements;
    qint64 storedId = 0;
    {
        const RunningManager firstRun;
        storedId = KRelvaneMgr::clientIdGenerator()->makeClientId(1'700'000'000'000);
        firstRun->insertMsg({.text = "first", .msgId = storedId});
    }

    const RunningManager secondRun;
    KRelvaneMgr::storage()->runTaskSync(StoreTask::getCount, {{"condition", "1"}});
    statements.count = 0;
    EXPECT_EQ(KRelvaneMgr::clientIdGenerator()->makeClientId(1'700'000'000'000), storedId + 1);
    EXPECT_EQ(statements.count, 0);
}
