/*
 * Gives store tests a worker on a real database file, along with shortcuts that pack task
 * parameters and unpack results. Tasks go through run(), which creates the worker on demand, so a
 * test can first prepare the file or change the path. sql() goes past the worker with its own
 * connection, which is also how writeOldestFile() builds its tables.
 */
#pragma once

#include "store/storage.h"
#include "tests/support/testing.h"

#include <memory>

namespace Testing {

using KRelvane::StoreTask;
using KRelvane::Msg::KMsg;
using Ids = QList<qint64>;
using Msgs = QList<KMsg>;

// A missing or differently typed value converts to an empty list, so a failed task looks like one
// without messages; check succeeded() where that matters.
inline Ids idsOf(const QVariant& msgs)
{
    Ids ids;
    for (const KMsg& msg : msgs.value<Msgs>())
        ids.append(msg.msgId);
    return ids;
}

// A missing key reads as false, so an empty result map counts as failure.
inline bool succeeded(const QVariantMap& result)
{
    return result["isSuccess"].toBool();
}

/// A worker on a real file, run on the test's own thread. It opens the file with the first task.
struct StoreFixture : testing::Test
{
    QVariantMap run(StoreTask type, const QVariantMap& params = {})
    {
        if (!worker)
            worker = std::make_unique<KRelvane::KStorageWorker>(path);
        return worker->runTask(0, type, params);
    }

    QVariantMap runOn(StoreTask type, const Msgs& msgs, QVariantMap params = {})
    {
        params["msgList"].setValue(msgs);
        return run(type, params);
    }

    bool insert(const Msgs& msgs) { return succeeded(runOn(StoreTask::InsertMsgs, msgs)); }
    KMsg stored(qint64 msgId)
    {
        // Without a "msg" in the result this gives a default-constructed message, not an error.
        return run(StoreTask::QueryMsg, {{"msgId", msgId}})["msg"].value<KMsg>();
    }
    Ids storedIds() { return idsOf(run(StoreTask::QueryLastMsgs, {{"count", 1000}})["msgList"]); }

    /// Runs SQL on a connection of its own, and gives the column "v" of each row.
    QStringList sql(const QString& statement)
    {
        zvolite::KDB db;
        zvolite::KDBQuery query;
        EXPECT_TRUE(db.open(path, false) && db.execQuery(statement, query))
            << qPrintable(db.takeError());
        return *query.readAll([](const auto& row) { return row.getStringField("v", "NULL"); });
    }

    /// The first version's file, with two texts.
    void writeOldestFile()
    {
        sql("CREATE TABLE device_table(hash_id varchar(32) PRIMARY KEY NOT NULL,device_id "
            "varchar(32),user_id varchar(32),app_id varchar(32),device_name varchar(255),"
            "device_type varchar(32))");
        // This table has no column for a client or server id, so tests that store these in such a
        // file rely on the worker to upgrade it.
        sql("CREATE TABLE msg_record_table(msg_id integer PRIMARY KEY,msg_time integer,msg_type "
            "integer,msg_text varchar(255),status integer,sender_device_id varchar(32),"
            "recipient_device_id varchar(32),file_id varchar(255),file_size integer,file_name "
            "varchar(255),file_path varchar(255),task_id varchar(32),is_thumbnail integer,"
            "thumbnail_path varchar(255),cloud_path varchar(255),ext_info varchar(255))");
        // The raw string keeps the backslashes as part of the texts, while the doubled quote is
        // SQL for a single one: the first text is stored as 100\% it's.
        sql(R"(INSERT INTO msg_record_table(msg_id,msg_text) VALUES (1,'100\% it''s'),(2,'a\_b'))");
    }

    QString path = host().path("relvane.db");
    std::unique_ptr<KRelvane::KStorageWorker> worker;
};

} // namespace Testing
