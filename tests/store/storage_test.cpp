/*
 * Drives KStorage as users sign in and out while tasks are posted or run synchronously. The
 * fixture counts worker starts and finishes from its signals, and the tests wait on those counts
 * instead of on time. Once the storage is destroyed, the inherited worker opens each user's file
 * to see what was really written.
 */
#include "tests/store/store_fixture.h"

#include <thread>

using namespace Testing;
using KRelvane::KStorage;

namespace {

class Receiver : public QObject
{
    Q_OBJECT

public:
    QMap<int, QVariantMap> results;

public slots:
    void onResult(int id, const QVariantMap& result) { results.insert(id, result); }
};

QVariantMap msgParams(qint64 msgId)
{
    return {{"msg", QVariant::fromValue(KMsg{.msgId = msgId})}};
}

struct Storage : StoreFixture
{
    Storage()
    {
        QObject::connect(storage.get(), &KStorage::sigWorkerStarted, [this] { ++starts; });
        QObject::connect(storage.get(), &KStorage::sigWorkerFinish, [this] { ++finishes; });
    }

    int postInsert(qint64 msgId)
    {
        return storage->postTask(StoreTask::InsertMsg, msgParams(msgId));
    }

    Ids idsInFileOf(const QString& user)
    {
        // run() creates a worker only when there is none, so the old one must go before a new path
        // takes effect.
        worker.reset();
        path = host().path("users/" + user + "/relvane.db");
        return storedIds();
    }

    std::unique_ptr<KStorage> storage = std::make_unique<KStorage>();
    int starts = 0;
    int finishes = 0;
};

} // namespace

TEST_F(Storage, ResultGoesToItsReceiverUnlessThatIsGone)
{
    Receiver receiver;
    auto gone = std::make_unique<Receiver>();

    EXPECT_EQ(storage->postTask(StoreTask::InsertMsg, msgParams(5), gone.get(), "onResult"), 1);
    // Task 1 still runs without its receiver: message 5 turns up in the result of task 2, and no
    // result 1 is delivered.
    gone.reset();
    EXPECT_EQ(storage->postTask(StoreTask::QueryLastMsgs, {{"count", 9}}, &receiver, "onResult"),
              2);

    ASSERT_TRUE(waitUntil([&] { return !receiver.results.isEmpty(); }));
    EXPECT_EQ(receiver.results.keys(), QList{2});
    EXPECT_EQ(idsOf(receiver.results[2]["msgList"]), Ids{5});
    EXPECT_EQ(starts, 1);
}

TEST_F(Storage, PostedTasksRunBeforeSignOutAndQuitAndEachUserHasAFile)
{
    for (qint64 id = 1; id <= 300; ++id)
        postInsert(id);
    host().cloud.signOut();
    // Refusal, shown by id 0, starts with the sign-out itself and does not wait for the worker to
    // finish.
    EXPECT_EQ(postInsert(301), 0);
    ASSERT_TRUE(waitUntil([&] { return finishes == 1; }));
    EXPECT_EQ(postInsert(301), 0);
    EXPECT_TRUE(storage->runTaskSync(StoreTask::GetSequenceRange, {}).isEmpty());

    host().cloud.signIn("u2");
    // Refused posts use up no task id. The 300 accepted ones took 1 to 300, so message 301 gets
    // task id 301 and the two stay equal.
    for (qint64 id = 301; id <= 500; ++id)
        ASSERT_EQ(postInsert(id), id);
    // Tasks may still be queued here; destroying the storage has to complete them, or the second
    // file would hold fewer than 200 rows.
    storage.reset();

    EXPECT_EQ(idsInFileOf("u1").size(), 300);
    EXPECT_EQ(idsInFileOf("u2").size(), 200);
}

TEST_F(Storage, NextUserNeverWritesIntoTheLastOnesFile)
{
    postInsert(1);
    host().cloud.signIn("u1");
    EXPECT_GT(postInsert(2), 0);

    host().cloud.signIn("u2");
    // Posts may be refused with 0 during the switch, so this retries until one is accepted. Only
    // that one may appear in a file.
    ASSERT_TRUE(waitUntil([&] { return postInsert(3) > 0; }));
    storage.reset();

    EXPECT_EQ(idsInFileOf("u1"), (Ids{1, 2}));
    EXPECT_EQ(idsInFileOf("u2"), Ids{3});
}

TEST_F(Storage, BlockingCallersAreAnsweredOrRefusedWhileWorkersComeAndGo)
{
    std::atomic<int> inserted = 0;
    std::atomic<qint64> lastId = 0;
    // Declared after the counters, so that when an ASSERT returns early the threads are joined
    // before the counters they use are destroyed.
    std::vector<std::jthread> callers;
    for (int i = 0; i < 3; ++i) {
        callers.emplace_back([&](const std::stop_token& stop) {
            while (!stop.stop_requested()) {
                // A refused call returns an empty map and adds 0, so this counts only the inserts
                // that were confirmed.
                inserted +=
                    succeeded(storage->runTaskSync(StoreTask::InsertMsg, msgParams(++lastId)));
                std::this_thread::yield();
            }
        });
    }

    for (int round = 1; round <= 10; ++round) {
        const int before = inserted;
        ASSERT_TRUE(waitUntil([&] { return starts == round && inserted > before; }));
        host().cloud.signOut();
        ASSERT_TRUE(waitUntil([&] { return finishes == round; }));
        host().cloud.signIn("u1");
    }
    // Destroying a jthread requests its stop and joins it, so the count below is compared with a
    // final value.
    callers.clear();

    EXPECT_EQ(storage->runTaskSync(StoreTask::getCount, {{"condition", ""}})["count"].toInt(),
              inserted);
}

#include "storage_test.moc"
