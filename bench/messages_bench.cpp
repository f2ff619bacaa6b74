#include "bench/measure.h"
#include "host/bus/nats/session.h"
#include "sdk/db/db.h"
#include "tests/e2e/support/device.h"
#include "tests/support/testing.h"

using namespace Bench;
using namespace Testing;

namespace {

constexpr int samples = 101;
/// As many pages as fit in the smaller history.
constexpr int historySamples = 49;
constexpr int historyPage = 20;
constexpr double frameMs = 16;
constexpr qint64 firstMsgId = 17'000'000'000'000'000;

struct Messages : TwoDevices
{
    /// Restarts both as if they had exchanged that many messages so far.
    void restartWithHistory(int messages)
    {
        for (Device* device : {&desk, &laptop}) {
            ASSERT_EQ(device->quit(), 0);
            fillStore(device->path("users/local/relvane.db"), messages);
        }
        // Makes the server go on counting from there.
        jsOptions options;
        jsOptions_Init(&options);
        options.Stream.Purge.Sequence = messages + 1;
        const QByteArray stream = "relvane_" + Bus::Nats::token("local") + "_messages";
        const Bus::Nats::Session session(server.address());
        ASSERT_EQ(js_PurgeStream(session.jetStream(), stream.constData(), &options, nullptr),
                  NATS_OK);
        openBoth();
    }

    static void fillStore(const QString& path, int messages)
    {
        const QString statements[] = {
            "DELETE FROM msg_record_table",
            "DELETE FROM seq_record_table",
            QString(R"(
                WITH RECURSIVE n(i) AS (VALUES (1) UNION ALL SELECT i + 1 FROM n WHERE i < %1)
                INSERT INTO msg_record_table (msg_id, msg_time, msg_type, msg_text, status,
                                              sender_device_id, server_id, client_id, sequence_id)
                SELECT %2 + i, 1700000000, 0, 'Message number ' || i, 0, 'phone', i, i, i FROM n)")
                .arg(messages)
                .arg(firstMsgId),
            "INSERT INTO seq_record_table SELECT sequence_id, msg_id FROM msg_record_table",
        };
        zvolite::KDB database;
        ASSERT_TRUE(database.open(path, false));
        for (const QString& statement : statements)
            ASSERT_TRUE(database.execDML(statement)) << qPrintable(database.takeError());
    }

    double timeText()
    {
        QList<double> times;
        for (int i = 0; i < samples; ++i) {
            const QString text = QString("Text %1").arg(i);
            expect(laptop.page, "recv.msg");
            const Moment sent = call(desk.page, "sendMsg", {{"type", "text"}, {"text", text}});
            const Moment received = await(laptop.page, "recv.msg");
            EXPECT_EQ(received.data["text"], text);
            times.append(received.time - sent.time);
            settle(laptop);
        }
        return median(times);
    }

    /// Pages from all over the history, none of which repeats a message of another: the page
    /// builds each message that it has not shown yet, and pages that overlapped where fewer are
    /// stored would give it less to do there.
    double timeHistoryPage(int messages)
    {
        const qint64 step = std::max<qint64>(historyPage, (messages - 100) / historySamples);
        QList<double> times;
        for (int i = 0; i < historySamples; ++i) {
            const qint64 anchor = firstMsgId + messages - step * i;
            expect(desk.page, "query.msg");
            const Moment asked = call(
                desk.page, "queryMsglist",
                {{"curMsgId", QString::number(anchor)}, {"count", historyPage}, {"queryType", 0}});
            const Moment answered = await(desk.page, "query.msg");
            EXPECT_EQ(answered.data["msgs"].toArray().size(), historyPage);
            times.append(answered.time - asked.time);
            settle(desk);
        }
        return median(times);
    }

    /// Lets the page draw what it has just got, as it would between two of the user's actions.
    static void settle(Device& device)
    {
        device.page.evaluate(
            "new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))");
    }
};

} // namespace

TEST_F(Messages, Text)
{
    ASSERT_NO_FATAL_FAILURE(openBoth());
    report("a text from page to page", timeText(), Bound::AtMost, frameMs, "ms", "one frame");
    ASSERT_NO_FATAL_FAILURE(restartWithHistory(100'000));
    report("the same with 100,000 messages stored", timeText(), Bound::AtMost, frameMs, "ms",
           "one frame");
}

TEST_F(Messages, History)
{
    ASSERT_NO_FATAL_FAILURE(openBoth());
    ASSERT_NO_FATAL_FAILURE(restartWithHistory(1'000));
    const double small = timeHistoryPage(1'000);
    ASSERT_NO_FATAL_FAILURE(restartWithHistory(1'000'000));
    report("a page of history with 1,000,000 messages stored", timeHistoryPage(1'000'000),
           Bound::AtMost, 1.5 * small, "ms", "1.5 × the time with 1,000");
}
