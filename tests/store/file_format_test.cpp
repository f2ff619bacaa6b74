/*
 * Pins down the database file that the storage worker writes: its schema, the stored form of each
 * value, and what becomes of files that are old, damaged, locked or impossible to open. Tests run
 * tasks through the fixture's worker and then look at the same file with plain SQL or as raw
 * bytes. Dropping the worker closes the store, and the next task opens the file at the current
 * path anew, which is how a restart is played.
 */
#include "records/device.h"
#include "store/sql_text.h"
#include "tests/store/store_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaEnum>

#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace Testing;
using KRelvane::Device::KDeviceInfo;

using StoreFile = StoreFixture;

TEST_F(StoreFile, NewFileHasTheTablesThatOtherVersionsExpect)
{
    // Any task would do here: running one makes the worker open the file and create its tables.
    run(StoreTask::GetSequenceRange);

    // SQLite keeps the text of each CREATE statement as it was given, so this comparison covers
    // column order, types, defaults and even spacing. Of the indexes, just the unique one is
    // compared.
    EXPECT_EQ(
        sql("SELECT sql AS v FROM sqlite_master WHERE type = 'table' OR sql LIKE '%UNIQUE INDEX%'"),
        QStringList(
            {"CREATE TABLE device_table(hash_id varchar(32) PRIMARY KEY NOT NULL,device_id "
             "varchar(32) DEFAULT '',user_id varchar(32) DEFAULT '',app_id varchar(32) DEFAULT '',"
             "device_name varchar(255) DEFAULT '',device_type varchar(32) DEFAULT '',os_type "
             "varchar(32) DEFAULT '')",
             "CREATE TABLE msg_record_table(msg_id integer PRIMARY KEY,msg_time integer DEFAULT 0,"
             "msg_type integer DEFAULT -1,msg_text varchar(255) DEFAULT '',status integer DEFAULT "
             "-1,sender_device_id varchar(32) DEFAULT '',recipient_device_id varchar(32) DEFAULT "
             "'',file_id varchar(255) DEFAULT '',file_size integer DEFAULT -1,file_name "
             "varchar(255) DEFAULT '',file_path varchar(255) DEFAULT '',task_id varchar(32) "
             "DEFAULT "
             "'',is_thumbnail integer DEFAULT 0,thumbnail_path varchar(255) DEFAULT '',cloud_path "
             "varchar(255) DEFAULT '',ext_info varchar(255) DEFAULT '',sender_device_name "
             "varchar(255) DEFAULT '',server_id integer DEFAULT 0,msg_deleted integer DEFAULT 0,"
             "client_id integer DEFAULT 0,multi_clientid BIGINT DEFAULT 0,sequence_id BIGINT "
             "DEFAULT 0,view integer DEFAULT 0)",
             "CREATE UNIQUE INDEX msg_unique_client_id_index ON msg_record_table(client_id)",
             "CREATE TABLE seq_record_table(sequence_id INTEGER PRIMARY KEY,msg_id INTEGER NOT "
             "NULL,UNIQUE(msg_id))"}));
}

TEST_F(StoreFile, EachFieldGoesToItsColumnAndComesBack)
{
    // Neighbouring fields have different values, so two swapped columns would show. The file size
    // is above 4,294,967,295 and would not survive a 32-bit integer on the way.
    const KMsg msg{.time = 2,
                   .type = KMsgType::NearFieldFile,
                   .state = MsgState::Sending,
                   .text = "text",
                   .senderDeviceId = "from",
                   .senderDeviceName = "phone",
                   .recipientDeviceId = "to",
                   .fileId = "fid",
                   .fileName = "name",
                   .fileSize = 5'000'000'000,
                   .filePath = "path",
                   .taskId = "task",
                   .msgId = 1,
                   .serverId = 6,
                   .clientId = 7,
                   .thumbnail = true,
                   .thumbnailPath = "thumb",
                   .cloudPath = "cloud",
                   .extInfo = "{}",
                   .multiClientId = 8,
                   .sequenceId = 9,
                   .view = 10};
    ASSERT_TRUE(succeeded(run(StoreTask::InsertMsg, {{"msg", QVariant::fromValue(msg)}})));

    EXPECT_TRUE(stored(1) == msg);
    // Reads the row by column name and without the store's own reading code, which could otherwise
    // hide a matching mistake in both directions. json_array also shows the storage type: numbers
    // stand bare and texts are quoted.
    EXPECT_EQ(sql("SELECT json_array(msg_id,msg_time,msg_type,msg_text,status,sender_device_id,"
                  "recipient_device_id,file_id,file_size,file_name,file_path,task_id,is_thumbnail,"
                  "thumbnail_path,cloud_path,ext_info,sender_device_name,server_id,msg_deleted,"
                  "client_id,multi_clientid,sequence_id,view) AS v FROM msg_record_table")
                  .value(0),
              R"([1,2,3,"text",4,"from","to","fid",5000000000,"name","path","task",1,"thumb",)"
              R"("cloud","{}","phone",6,0,7,8,9,10])");
}

TEST_F(StoreFile, EveryTextReadsBackUnchangedAndIsFoundByItsLiteral)
{
    // Each text upsets a different step: quotes and backslashes the SQL literal, %1 and %L1 a
    // later QString::arg, null characters anything that stops at a terminator, and "007" a column
    // that would turn it into the number 7.
    const QStringList texts = {"it's ''quoted'' '",
                               R"(\\server\%_ \_ 100%\)",
                               "%1 %2 %3 %L1",
                               "'); UPDATE msg_record_table SET msg_deleted = 1; --",
                               QString("a'\\%") + QChar::Null + "b''",
                               QString(2000, QChar::Null),
                               QChar(QChar::ByteOrderMark) + QString("日本語 😀\r\n"),
                               "007"};
    qint64 id = 0;
    for (const QString& text : texts) {
        ASSERT_TRUE(insert({{.text = text, .fileName = text, .msgId = ++id}}));
        EXPECT_EQ(stored(id).text, text);
        EXPECT_EQ(stored(id).fileName, text);
        // The literal has to go through the same escaping as the stored value, or the comparison
        // would miss its row; finding exactly one id also shows that it matches no other text.
        const auto found =
            run(StoreTask::selectMsgs, {{"condition", "msg_text = " + KRelvane::sqlText(text)}});
        EXPECT_EQ(idsOf(found["msgList"]), Ids{id});
    }
    // Had the text with the UPDATE in it run as a statement, the rows would be marked deleted and
    // missing from this count.
    EXPECT_EQ(storedIds().size(), texts.size());
    // Quotes are stored as they are, but a backslash, percent sign or underscore gets a backslash
    // in front: "\%_" is kept as "\\\%\_". Code that reads the column directly has to undo this.
    EXPECT_EQ(sql("SELECT msg_text AS v FROM msg_record_table WHERE msg_id <= 2"),
              QStringList({"it's ''quoted'' '", R"(\\\\server\\\%\_ \\\_ 100\%\\)"}));
}

TEST_F(StoreFile, ClientIdIsUniqueToItsLastDigitButMayBeAbsent)
{
    // Five below the largest 64-bit value. It and its successor would become the same number in a
    // double, and both are negative when read as signed.
    constexpr quint64 huge = 18'446'744'073'709'551'610U;
    ASSERT_TRUE(insert({{.msgId = 1}, {.msgId = 2}, {.msgId = 3, .clientId = 7}}));
    // Client id 7 is already held by message 3, so message 5 takes its place and 3 is gone from
    // the list below.
    ASSERT_TRUE(insert({{.msgId = 4}, {.msgId = 5, .clientId = 7}}));
    ASSERT_TRUE(insert({{.msgId = 6, .clientId = huge}, {.msgId = 7, .clientId = huge + 1}}));

    EXPECT_EQ(storedIds(), (Ids{1, 2, 4, 5, 6, 7}));
    // A missing client id is written as NULL because a unique index accepts any number of NULLs
    // but a single 0; reading turns it back into 0.
    EXPECT_EQ(sql("SELECT client_id AS v FROM msg_record_table WHERE msg_id = 1").value(0), "NULL");
    EXPECT_EQ(stored(1).clientId, 0U);
    EXPECT_EQ(stored(7).clientId, huge + 1);
}

TEST_F(StoreFile, DeviceHasOneRowUnderTheDigestOfItsIdentity)
{
    // The expected key is the MD5 of "abc", that is the first, third and second value here;
    // joining them in the order given would digest "acb". The name is no part of it, so the second
    // insert renames the row instead of adding one.
    KDeviceInfo device{"a", "c", "b", "old name", "pc", "linux"};
    ASSERT_TRUE(
        succeeded(run(StoreTask::InsertDeviceData, {{"deviceInfo", QVariant::fromValue(device)}})));
    device.deviceName = "Ann's 100%";
    ASSERT_TRUE(succeeded(run(StoreTask::InsertDeviceDatas,
                              {{"deviceInfoList", QVariant::fromValue(QList{device})}})));

    EXPECT_EQ(sql("SELECT hash_id AS v FROM device_table"),
              QStringList{"900150983cd24fb0d6963f7d28e17f72"});
    EXPECT_TRUE(run(StoreTask::QueryDeviceDatas)["deviceInfoList"].value<QList<KDeviceInfo>>()
                == QList{device});
}

TEST_F(StoreFile, OldestFileIsUpgradedAndWorksWithoutTheUniqueIndex)
{
    writeOldestFile();

    // The second pass opens the file already upgraded, so adding columns must bear repeating. The
    // index fails and is logged at each opening, hence the count equals the pass number, while
    // inserts go on working.
    for (const qint64 start : {1, 2}) {
        worker.reset();
        ASSERT_TRUE(insert({{.msgId = 10 + start}}));
        EXPECT_EQ(host().log.count("client id created successfully: 0"), start);
    }

    EXPECT_EQ(storedIds(), (Ids{1, 2, 11, 12}));
    EXPECT_EQ(stored(1).text, "100% it's");
    // An upgraded file has sender_device_name after msg_deleted, whereas a new one has it before
    // server_id, so statements must address columns by name and not by position.
    EXPECT_EQ(sql("SELECT name AS v FROM pragma_table_info('msg_record_table') WHERE cid >= 16")
                  .join(' '),
              "server_id msg_deleted sender_device_name client_id multi_clientid sequence_id view");
    EXPECT_EQ(sql("SELECT name AS v FROM pragma_table_info('device_table')").last(), "os_type");
}

TEST_F(StoreFile, UnreadableFileIsKeptAsideAndANewOneBegun)
{
    constexpr int schemaPage = 100; // The first page's tree, past the file's header.
    // Writes a valid file first and spoils 200 bytes behind its header, so it still looks like a
    // database and the damage shows when the schema is read. It uses the current path, which the
    // loop sets before calling it.
    const auto damaged = [this] {
        sql("CREATE TABLE msg_record_table(msg_id integer PRIMARY KEY)");
        QByteArray file = readFile(path);
        file.replace(schemaPage, 200, QByteArray(200, '\xff'));
        return file;
    };
    const struct
    {
        const char* kind;
        std::function<QByteArray()> content;
    } cases[] = {{"no database", [] { return QByteArray(8192, 'x'); }}, {"damaged", damaged}};
    for (const auto& [kind, content] : cases) {
        SCOPED_TRACE(kind);
        const QString folder = host().path(kind);
        QDir().mkpath(folder);
        path = folder + "/relvane.db";
        const QByteArray unreadable = content();
        writeFile(path, unreadable);

        ASSERT_TRUE(insert({{.msgId = 1}}));
        EXPECT_EQ(storedIds(), Ids{1});
        // Closes the store before the folder is listed and the file kept aside is read.
        worker.reset();

        const QStringList aside =
            QDir(folder).entryList({"relvane.db.unreadable-*"}, QDir::Files, QDir::Name);
        ASSERT_EQ(aside.size(), 1) << qPrintable(QDir(folder).entryList(QDir::Files).join(' '));
        const QString kept = folder + '/' + aside[0];
        EXPECT_EQ(readFile(kept), unreadable);
        EXPECT_TRUE(host().log.contains("the database was unreadable, and is kept as " + kept));
    }
}

TEST_F(StoreFile, FileThatCannotBeOpenedFailsEveryTaskAndIsLeftAsItIs)
{
    // A folder where the file should be is no damage that a new file could mend.
    QDir().mkpath(path);
    const KMsg msg{.msgId = 1, .clientId = 1, .sequenceId = 1};
    // Holds whatever a task may ask for, so that a failure comes from the closed database and not
    // from a missing parameter.
    const QVariantMap params{{"deviceInfo", QVariant::fromValue(KDeviceInfo())},
                             {"deviceInfoList", QVariant::fromValue(QList{KDeviceInfo()})},
                             {"msg", QVariant::fromValue(msg)},
                             {"msgId", 1},
                             {"clientId", 1},
                             {"count", 1},
                             {"condition", "1"},
                             {"updateValues", "view = 1"},
                             {"start", 1},
                             {"end", 2}};

    const auto tasks = QMetaEnum::fromType<StoreTask>();
    // A new task has to be counted here, and its parameters added above. The loop takes the index
    // for the value, which relies on the enum running from 0 without gaps.
    ASSERT_EQ(tasks.keyCount(), 23);
    for (int i = 0; i < tasks.keyCount(); ++i)
        EXPECT_FALSE(succeeded(runOn(StoreTask(i), {msg}, params))) << tasks.key(i);

    worker.reset();
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(QDir(host().path(".")).entryList({"*unreadable*"}), QStringList());
    EXPECT_TRUE(host().log.contains("cannot open the database: unable to open database file"));
    // One of the 23 tasks fails without logging this line.
    EXPECT_EQ(host().log.count("failed: the database is not open"), 22);
}

TEST_F(StoreFile, LockedFileFailsWritesUntilItIsReleased)
{
    ASSERT_TRUE(insert({{.msgId = 1}}));
    zvolite::KDB other;
    ASSERT_TRUE(other.open(path, false) && other.beginTransaction());

    EXPECT_FALSE(insert({{.msgId = 2}}));
    EXPECT_TRUE(host().log.contains("task InsertMsgs failed: database is locked"));
    // The other connection's open transaction blocks writing but not reading.
    EXPECT_EQ(storedIds(), Ids{1});

    other.endTransaction();
    EXPECT_TRUE(insert({{.msgId = 2}}));
}

TEST_F(StoreFile, FullDiskFailsTheWholeBatchAndKeepsWhatWasThere)
{
    ASSERT_TRUE(insert({{.msgId = 1}}));
    // The first message would fit under the limit and the second, with 1,048,576 characters
    // against 524,288 bytes, cannot. Finding neither afterwards proves that the batch is one
    // transaction.
    const Msgs batch{{.msgId = 2, .clientId = 2, .sequenceId = 2},
                     {.text = QString(1 << 20, 'x'), .msgId = 3, .clientId = 3, .sequenceId = 3}};
    rlimit plenty{};
    getrlimit(RLIMIT_FSIZE, &plenty);
    // Just the soft limit is lowered; keeping the hard one is what lets an ordinary process raise
    // it again.
    const rlimit little{1 << 19, plenty.rlim_max};
    // Without this the signal would end the process; ignored, the write returns an error that the
    // store can report.
    std::signal(SIGXFSZ, SIG_IGN);

    setrlimit(RLIMIT_FSIZE, &little);
    const QVariantMap result = runOn(StoreTask::InsertOrUpdateMsgsByCliendId, batch);
    // The limit holds for the whole process, so it is lifted before anything else may write a
    // file.
    setrlimit(RLIMIT_FSIZE, &plenty);

    EXPECT_FALSE(succeeded(result));
    EXPECT_TRUE(host().log.contains("task InsertOrUpdateMsgsByCliendId failed: disk"));
    EXPECT_EQ(storedIds(), Ids{1});
    EXPECT_TRUE(succeeded(runOn(StoreTask::InsertOrUpdateMsgsByCliendId, batch)));
}
