/*
 * Checks how the store worker merges batches of numbered messages and how it reports the sequence
 * numbers still missing. Tests write through upsert(), then read back with storedIds(), stored()
 * and missing(). The Upsert cases run once on each kind of file and expect the same outcome from
 * both; the first of them also checks the log to see which way the worker took.
 */
#include "tests/store/store_fixture.h"

using namespace Testing;
using KRelvane::Msg::KMsgSeqRange;

namespace {

struct SequenceTasks : StoreFixture
{
    QVariantMap upsert(const Msgs& msgs)
    {
        return runOn(StoreTask::InsertOrUpdateMsgsByCliendId, msgs);
    }

    /// As "1-5 6-9", or "refused".
    QString missing(qint64 start, qint64 end, QVariantMap params = {})
    {
        // Both bounds join the caller's map, so an extra setting such as gapSize reaches the task
        // beside them.
        params.insert({{"start", start}, {"end", end}});
        const QVariantMap result = run(StoreTask::RetrieveSequenceRealtedToMsg, params);
        QStringList ranges;
        for (const KMsgSeqRange& range : result["ranges"].value<QList<KMsgSeqRange>>())
            ranges.append(QString("%1-%2").arg(range.start).arg(range.end));
        // An empty string therefore means success without holes, never a failed task.
        return succeeded(result) ? ranges.join(' ') : "refused";
    }
};

/// Runs on a new file, and on an old one that cannot have the unique index.
struct Upsert : SequenceTasks, testing::WithParamInterface<bool>
{
    void SetUp() override
    {
        if (GetParam())
            return;
        // The file has to exist before the first run(), because that call opens it. Deleting the
        // two seeded texts then gives both variants an empty start.
        writeOldestFile();
        run(StoreTask::DeleteAllMsgs);
    }
};

INSTANTIATE_TEST_SUITE_P(, Upsert, testing::Bool(),
                         [](const auto& info) { return info.param ? "Indexed" : "Unindexed"; });

} // namespace

TEST_P(Upsert, StoredMessageKeepsItsRowAndItsNumberIsNoHole)
{
    KMsg sent{
        .state = MsgState::Sent, .text = "mine", .filePath = "/a", .msgId = 10, .clientId = 7};
    ASSERT_TRUE(insert({sent}));

    const QVariantMap result =
        upsert({{.text = "echo",
                 .senderDeviceName = "Ann's %2",
                 .msgId = 20,
                 .serverId = 5,
                 .clientId = 7,
                 .sequenceId = 1},
                {.text = "new", .msgId = 21, .serverId = 6, .clientId = 8, .sequenceId = 2}});

    // The echo matched row 10 by client id 7, so it counts as an update and its own id 20 is
    // dropped.
    EXPECT_EQ(idsOf(result["addedList"]), Ids{21});
    EXPECT_EQ(storedIds(), (Ids{10, 21}));
    // The row takes over the device name, server id and number, but keeps its text, state and
    // path. The name holds "%2" because chained QString::arg calls would take that for a
    // placeholder.
    sent.senderDeviceName = "Ann's %2";
    sent.serverId = 5;
    sent.sequenceId = 1;
    EXPECT_TRUE(stored(10) == sent);
    EXPECT_EQ(missing(1, 2), "");
    EXPECT_TRUE(
        host().log.contains(GetParam() ? "update with conflicts" : "update with query first"));
}

TEST_P(Upsert, MessageWithoutClientIdIsKnownByItsServerIdAlone)
{
    ASSERT_TRUE(insert({{.text = "unsent", .msgId = 10}}));

    // Neither message may match row 10, or the other one, just because all of them lack a client
    // id.
    upsert({{.msgId = 20, .serverId = 5, .sequenceId = 1},
            {.msgId = 21, .serverId = 6, .sequenceId = 2}});
    const QVariantMap again = upsert({{.msgId = 30, .serverId = 5, .sequenceId = 1}});

    EXPECT_TRUE(succeeded(again));
    EXPECT_EQ(idsOf(again["addedList"]), Ids{});
    EXPECT_EQ(storedIds(), (Ids{10, 20, 21}));
    EXPECT_EQ(stored(10).serverId, 0);
}

TEST_P(Upsert, IdOfAnotherMessageFailsTheBatchAndOverwritesNothing)
{
    ASSERT_TRUE(insert({{.text = "first", .msgId = 10, .clientId = 7}}));

    EXPECT_FALSE(succeeded(upsert({{.msgId = 9, .clientId = 8, .sequenceId = 1},
                                   {.msgId = 10, .clientId = 9, .sequenceId = 2}})));

    EXPECT_EQ(storedIds(), Ids{10});
    EXPECT_EQ(stored(10).text, "first");
    // Message 9 had no conflict of its own, yet its number 1 is missing too: the failed batch
    // leaves behind neither rows nor sequence records.
    EXPECT_EQ(missing(1, 2), "1-2");
}

TEST_P(Upsert, FileThatComesThroughTheCloudAfterAllReplacesItsNearFieldRow)
{
    ASSERT_TRUE(
        insert({{.senderDeviceId = "phone", .fileName = "a.png", .msgId = 10, .clientId = 7}}));

    EXPECT_TRUE(succeeded(upsert({{.senderDeviceId = "phone",
                                   .fileId = "f1",
                                   .fileName = "a.png",
                                   .msgId = 10,
                                   .clientId = 8,
                                   .sequenceId = 1}})));

    EXPECT_EQ(storedIds(), Ids{10});
    EXPECT_EQ(stored(10).fileId, "f1");
}

TEST_P(Upsert, RecordThatNamesNoStoredMessageIsAHoleUntilThatNumberIsPulledAgain)
{
    ASSERT_TRUE(
        succeeded(runOn(StoreTask::UpdateSequenceRecord, {{.msgId = 99, .sequenceId = 1}})));
    // The task succeeds although no message 99 is stored, but a number counts as present only with
    // a message behind it.
    EXPECT_EQ(missing(1, 2), "1-2");

    upsert({{.msgId = 10, .clientId = 7, .sequenceId = 1}});

    EXPECT_EQ(missing(1, 2), "2-2");
}

TEST_F(SequenceTasks, MissingNumbersAreGroupedIntoRanges)
{
    const auto range = [this] {
        return run(StoreTask::GetSequenceRange)["range"].value<KMsgSeqRange>();
    };
    EXPECT_TRUE((range() == KMsgSeqRange{0, 0}));
    EXPECT_EQ(missing(1, 100), "1-21 22-42 43-63 64-84 85-100");

    // Stored out of order, so the range has to come from the lowest and highest number, not from
    // the first and last row.
    for (const qint64 seq : {3, 2, 4})
        upsert({{.msgId = seq, .clientId = quint64(seq), .sequenceId = seq}});

    EXPECT_TRUE((range() == KMsgSeqRange{2, 4}));
    // With 2 to 4 stored, the holes are 1 and 5 to 10. The first range runs from 1 to 5 across the
    // stored numbers, so a range may include some that are present.
    EXPECT_EQ(missing(1, 10, {{"gapSize", 3}}), "1-5 6-9 10-10");
    EXPECT_EQ(missing(2, 4), "");
    EXPECT_EQ(missing(0, 10), "refused");
    EXPECT_EQ(missing(5, 5), "refused");
    // At the top of qint64, a loop that steps past the end before comparing would overflow.
    EXPECT_EQ(missing(INT64_MAX - 1, INT64_MAX), "9223372036854775806-9223372036854775807");
}
