/*
 * Tests the download of a received file from the request to the opened file. A test stores a
 * message, has the engine ask for the download, plays the task's reports, and compares the states
 * recorded in downloads, the files on disk and those opened on the desktop. A transferStatus of 4
 * ends in state 1, 3 in state 7 and -1 in state 2. With uniqueName the engine reserves the target
 * by creating an empty file, so many tests ask who owns an empty file, also after a restart, when
 * the stored message has to tell. The parameterised fixtures repeat deletion for one message and
 * for all, and cancelling over both transports.
 */
#include "tests/tasks/engine_fixture.h"

#include "utils/paths.h"

#include <QDir>
#include <QFileInfo>

using namespace Testing;

namespace {

struct Download : EngineFixture
{
    using EngineFixture::EngineFixture;

    static Msg::KMsg receivedMsg()
    {
        // The size does not fit 32 bits, so a number cut short on its way into the request would
        // show. The client id of 77 has to come back there too.
        return {.type = KMsgType::TempSpaceFile,
                .senderDeviceId = "phone",
                .fileId = "f1",
                .fileName = "a.txt",
                .fileSize = 5000000000,
                .msgId = 1,
                .multiClientId = 77};
    }

    static QString targetOf(const BusRequest& request)
    {
        // The path that the engine settled on, which may differ from the one asked for.
        return request.json()["outputFilePath"].toString();
    }

    BusRequest download(const QString& path, bool uniqueName = false, const QString& msgId = "1")
    {
        // Waits for a request on the bus, so it suits calls that lead to one. Where none is
        // expected, the tests call the engine directly.
        engine.invokeTempSpaceDownload(msgId, "f1", "5000000000", path, uniqueName);
        return bus.next(Operations::DownloadFile);
    }

    void open()
    {
        // Returns once things have settled, so a caller can also check that nothing was opened or
        // requested.
        engine.invokeAutoDownloadOpenFileFromMsgId("1", true);
        settle();
    }

    /// Starts the message's download, and stores what the page keeps of its start.
    Msg::KMsg startDownload(Msg::KMsg msg)
    {
        // Stored twice: the engine needs the message for the request, and the path and task id are
        // known only after it. The second version is what a restarted manager finds, with the name
        // really reserved, for example a(1).txt where a.txt was taken.
        store(msg);
        const BusRequest task = download(folder + "a.txt", true, QString::number(msg.msgId));
        tell(task, R"("outputFileSizeInByte":50)");
        msg.state = MsgState::Downloading;
        msg.filePath = targetOf(task);
        msg.taskId = QString::number(task.replyTaskId);
        store(msg);
        return msg;
    }

    const QString folder = KUtils::getTempSpaceRootDir() + "u1/";
};

// Between the start and the end come disturbances that must leave no trace: a second request for
// the same message with another size and path, a report that is not JSON, and a repeated end.
// State 3 comes twice, first without a task id and then, with the first report, with it.
TEST_F(Download, RunsOnceToItsEnd)
{
    store(receivedMsg());
    const BusRequest task = download("/out/a.txt");
    // The size arrives as text and goes out as a number, and clientId is taken from the stored
    // message.
    EXPECT_EQ(task.json(), jsonObject(R"({"inputFilePath":"f1","outputFilePath":"/out/a.txt",
        "inputFileSizeInByte":5000000000,"source":"","clientId":77,"action":"relvane"})"));

    engine.invokeTempSpaceDownload("1", "f1", "1", "/out/b.txt", false);
    task.progress("nonsense");
    tell(task, R"("outputFileSizeInByte":50)");
    tell(task, R"("transferStatus":4)");
    tell(task, R"("transferStatus":4)");

    EXPECT_EQ(downloads.all(), jsonArray(QString(R"([
        {"status":3,"msgId":"1","type":2,"channel":"temp","path":"/out/a.txt"},
        {"status":3,"msgId":"1","type":2,"channel":"temp","path":"/out/a.txt","taskId":"%1"},
        {"status":4,"msgId":"1","type":2,"channel":"temp","progress":"25"},
        {"status":1,"msgId":"1","type":2,"channel":"temp","path":"/out/a.txt"}])")
                                             .arg(task.replyTaskId)));
    EXPECT_EQ(bus.requestsOf(Operations::DownloadFile).size(), 1);
    EXPECT_TRUE(desktop.openedFiles().isEmpty());
}

// After a failure or a stop the same message can be requested again, and download() would wait in
// vain if the engine still held the old one as running.
TEST_F(Download, CanBeTriedAgainAfterAnyOtherEnd)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"("transferStatus":-1,"errorCode":2)",
         R"({"status":2,"msgId":"1","error":2,"channel":"temp"})"},
        {R"("transferStatus":-1,"errorCode":3)",
         R"({"status":2,"msgId":"1","error":1,"channel":"temp"})"},
        {R"("transferStatus":3)", R"({"status":7,"msgId":"1","type":2,"channel":"temp"})"},
    };
    BusRequest previous;
    for (const auto& [members, state] : cases) {
        const BusRequest task = download("/out/a.txt");
        // A late success of the task before must not end the new download of the same message. On
        // the first pass there is no such task yet.
        tell(previous, R"("transferStatus":4)");
        tell(task, members);
        EXPECT_EQ(downloads.last(), jsonObject(state));
        previous = task;
    }

    // A request that fails outright is told like a task that failed with errorCode 3: state 2 with
    // error 1.
    download("/out/a.txt").fail(7);
    settle();
    EXPECT_EQ(downloads.last(), jsonObject(cases[1].second));
    EXPECT_FALSE(hasRecord());
}

// Without a task there is no second state 3 with a task id, just the start and the failure. It
// makes no difference whether the request failed on the bus or could not be issued at all.
TEST_F(Download, ARequestThatMadeNoTaskTellsOfNoTask)
{
    const QJsonArray states = jsonArray(R"([
        {"status":3,"msgId":"1","type":2,"channel":"temp","path":"/out/a.txt"},
        {"status":2,"msgId":"1","error":1,"channel":"temp"}])");
    download("/out/a.txt").fail(7);
    settle();
    EXPECT_EQ(downloads.all(), states);

    downloads.clear();
    host().cloud.issuesRequests = false;
    engine.invokeTempSpaceDownload("1", "f1", "5000000000", "/out/a.txt", false);
    // There is no request to wait for here, so the failed state itself is awaited.
    ASSERT_TRUE(waitUntil([&] { return downloads.last()["status"] == 2; }));
    EXPECT_EQ(downloads.all(), states);
    EXPECT_FALSE(hasRecord());
}

// The number goes before the last dot. With a.tar.gz and a.tar(1).gz on disk the first download
// gets (2). The second gets (3) although nothing has been written yet, because the empty file
// already holds (2).
TEST_F(Download, ReservesAFreeName)
{
    writeFile(folder + "a.tar.gz", "old");
    writeFile(folder + "a.tar(1).gz");

    EXPECT_EQ(targetOf(download(folder + "a.tar.gz", true, "1")), folder + "a.tar(2).gz");
    EXPECT_EQ(targetOf(download(folder + "a.tar.gz", true, "2")), folder + "a.tar(3).gz");
    EXPECT_EQ(readFile(folder + "a.tar.gz"), "old");

    // A name without a type gets its number at the end, and no dot after it.
    writeFile(folder + "notes", "old");
    EXPECT_EQ(targetOf(download(folder + "notes", true, "3")), folder + "notes(1)");
}

// The reserved file goes with a failed download, but only while it is still the empty one that the
// engine made. Files with bytes stay.
TEST_F(Download, AFailedDownloadGivesBackTheEmptyFileThatHeldItsName)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    store(receivedMsg());
    const BusRequest task = download(folder + "a.txt", true);
    ASSERT_TRUE(QFileInfo::exists(folder + "a.txt"));
    tell(task, R"("transferStatus":-1)");
    EXPECT_FALSE(QFileInfo::exists(folder + "a.txt"));

    // Once it has bytes, or is another file, it is no longer the one that we made.
    for (const QString& file : {QString("a.txt"), QString("b.txt")}) {
        // On the second pass a.txt still has its bytes, so the reserved name is a(1).txt, and
        // b.txt is a file that the download has nothing to do with.
        const BusRequest task = download(folder + "a.txt", true);
        writeFile(folder + file, "bytes");
        tell(task, R"("transferStatus":-1)");
        EXPECT_EQ(readFile(folder + file), "bytes");
    }

    // And the one that an earlier run made.
    const Msg::KMsg started = startDownload(receivedMsg());
    // The new manager knows of the reserved file only through the stored message. The retry asks
    // for c.txt, yet its failure has to remove the file at the stored path.
    restart();
    tell(download(folder + "c.txt", true), R"("transferStatus":-1)");
    EXPECT_FALSE(QFileInfo::exists(started.filePath));
}

// A failed download gives its name back, another message takes it, and the retry has to step aside
// although its own stored path still has the old name. Both ways of retrying are tried: by the
// page's request, and by showing the message, where the engine picks the path.
TEST_F(Download, TriedAgainItKeepsOutOfTheFileThatTookItsName)
{
    using Retry = std::function<BusRequest(const QString& msgId, const QString& path)>;
    const Retry byPage = [this](const QString& msgId, const QString& path) {
        return download(path, true, msgId);
    };
    const Retry byShowing = [this](const QString& msgId, const QString&) {
        engine.invokeAutoDownloadOpenFileFromMsgId(msgId, false);
        return bus.next(Operations::DownloadFile);
    };
    ASSERT_TRUE(QDir().mkpath(folder));
    qint64 lastId = 0;
    for (const Retry& retry : {byPage, byShowing}) {
        // Gives each pass a name of its own: 0.txt with messages 1 and 2, then 2.txt with messages
        // 3 and 4.
        const QString name = QString::number(lastId);
        const QString path = folder + name + ".txt";
        Msg::KMsg failed = receivedMsg();
        failed.msgId = ++lastId;
        store(failed);
        const BusRequest first = download(path, true, QString::number(failed.msgId));
        tell(first, R"("transferStatus":-1)");
        // As the page keeps it.
        failed.filePath = path;
        failed.taskId = QString::number(first.replyTaskId);
        store(failed);

        Msg::KMsg other = receivedMsg();
        other.msgId = ++lastId;
        store(other);
        EXPECT_EQ(targetOf(download(path, true, QString::number(other.msgId))), path);
        // The number is added to the stored path. The message's own fileName is a.txt and would
        // have given another name.
        EXPECT_EQ(targetOf(retry(QString::number(failed.msgId), path)), folder + name + "(1).txt");
    }
}

// The report at the end may name another file than the one requested. The state and the opening
// follow the report, so the user's a.txt is neither shown as the download nor opened.
TEST_F(Download, AFileOfTheUsersThatHoldsTheNameIsKeptAndTheOtherNameOpened)
{
    store(receivedMsg());
    engine.invokeAutoDownloadOpenFileFromMsgId("1", false);
    const BusRequest task = bus.next(Operations::DownloadFile);
    writeFile(folder + "a.txt", "the user's");
    writeFile(folder + "a(1).txt", "downloaded");
    tell(task, QString(R"("transferStatus":4,"outputFilePath":"%1")").arg(folder + "a(1).txt"));

    EXPECT_EQ(downloads.last(), jsonObject(QString(R"({"status":1,"msgId":"1","type":2,
        "channel":"temp","path":"%1"})")
                                               .arg(folder + "a(1).txt")));
    // The opening may come a little after the state, so it is awaited.
    EXPECT_TRUE(
        waitUntil([&] { return desktop.openedFiles() == QStringList{folder + "a(1).txt"}; }));
}

// File names on Linux may have 255 bytes, and ü takes two in UTF-8. The full name would take 404
// bytes; 125 of them and .txt make 254. With (1) added there is room for 124, which makes 248 + 7
// = 255.
TEST_F(Download, ANameTooLongForTheDiskIsShortenedAndTheMessageKeepsItsOwn)
{
    Msg::KMsg msg = receivedMsg();
    msg.fileName = QString("ü").repeated(200) + ".txt";
    const QString shortened = QString("ü").repeated(125) + ".txt";
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct
    {
        qint64 msgId;
        bool byPage;
        QString name;
    } cases[] = {
        {1, true, shortened},
        {2, false, QString("ü").repeated(124) + "(1).txt"},
    };
    for (const auto& [msgId, byPage, name] : cases) {
        SCOPED_TRACE(byPage);
        downloads.clear();
        msg.msgId = msgId;
        store(msg);
        const QString id = QString::number(msgId);
        // The page passes a name already shortened, while showing the message leaves the
        // shortening to the engine, which then finds the first name taken.
        const BusRequest task = byPage ? download(folder + shortened, true, id) : [&] {
            engine.invokeAutoDownloadOpenFileFromMsgId(id, false);
            return bus.next(Operations::DownloadFile);
        }();
        EXPECT_EQ(targetOf(task), folder + name);
        EXPECT_TRUE(QFileInfo(folder + name).isFile());
        tell(task, R"("outputFileSizeInByte":50)");
        // Both states 3 still carry the full name, so the message is not renamed after its file.
        EXPECT_EQ(downloads.each("fileName"), QJsonArray({msg.fileName, msg.fileName}));
    }
}

// Each case puts something else at the stored path and then asks for b.txt. The engine keeps to
// the stored path instead, and goes on there if it is free or held by the empty file that it
// reserved for this message. Otherwise it numbers the stored name.
TEST_F(Download, GoesOnAtItsStoredPathOnlyWhileNothingOrItsOwnEmptyFileHoldsIt)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString sent = host().path("sent.txt");
    Msg::KMsg other = receivedMsg();
    other.msgId = 2;
    const struct
    {
        const char* holder;
        QString storedPath;
        // Puts the holder in place after the folder and the store have been emptied, so that no
        // case inherits a file or a message.
        std::function<void()> hold;
        QString target;
    } cases[] = {
        {"nothing", folder + "a.txt", [] {}, folder + "a.txt"},
        {"its own, from before a restart", folder + "a.txt",
         [&] {
             startDownload(receivedMsg());
             restart();
         },
         folder + "a.txt"},
        {"the user's own empty file", folder + "a.txt", [&] { writeFile(folder + "a.txt"); },
         folder + "a(1).txt"},
        {"the user's own file", folder + "a.txt", [&] { writeFile(folder + "a.txt", "mine"); },
         folder + "a(1).txt"},
        {"another download's", folder + "a.txt",
         [&] {
             startDownload(other);
             restart();
         },
         folder + "a(1).txt"},
        {"an empty file outside the download folder", sent, [&] { writeFile(sent); },
         host().path("sent(1).txt")},
    };
    for (const auto& [holder, storedPath, hold, target] : cases) {
        SCOPED_TRACE(holder);
        ASSERT_TRUE(QDir(folder).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(folder));
        onTaskThread([&] { manager->syncClearAllMsg(); });
        hold();
        const auto heldBefore = QFileInfo(storedPath);
        Msg::KMsg msg = receivedMsg();
        msg.state = MsgState::DownloadFailed;
        msg.filePath = storedPath;
        msg.taskId = "5";
        // Replaces whatever hold() stored for message 1, so the cases start from the same failed
        // download with a path and a task id.
        store(msg);

        const BusRequest task = download(folder + "b.txt", true);
        EXPECT_EQ(targetOf(task), target);
        tell(task, R"("transferStatus":1)"); // Paused, so that the next case may ask again.
        // Whatever held the path is still there.
        EXPECT_EQ(QFileInfo(storedPath).exists(), heldBefore.exists());
        EXPECT_EQ(QFileInfo(storedPath).size(), heldBefore.size());
        // It lies outside the folder that is emptied at the start of a case.
        QFile::remove(sent);
    }
}

// The name comes from the other device and mixes both kinds of separators. Only its last part,
// evil.txt, may be used, or the file would land outside the folder. It is opened when the download
// ends, not before.
TEST_F(Download, APeersFileNameStaysInsideTheUsersFolder)
{
    Msg::KMsg msg = receivedMsg();
    msg.fileName = R"(../..\..\evil.txt)";
    store(msg);
    open();

    const BusRequest task = bus.next(Operations::DownloadFile);
    EXPECT_EQ(targetOf(task), folder + "evil.txt");
    EXPECT_TRUE(desktop.openedFiles().isEmpty());
    tell(task, R"("transferStatus":4)");
    EXPECT_EQ(desktop.openedFiles(), QStringList{folder + "evil.txt"});
}

// The older a.txt keeps its name and the download gets a(1).txt, so opening by the message's
// fileName would show the wrong file.
TEST_F(Download, AnotherFileOfTheSameNameIsNotOpenedInItsPlace)
{
    writeFile(folder + "a.txt", "last week's");
    store(receivedMsg());
    open();
    tell(bus.next(Operations::DownloadFile), R"("transferStatus":4)");

    EXPECT_EQ(desktop.openedFiles(), QStringList{folder + "a(1).txt"});
}

// The file is on disk in every case, so the state alone decides. Downloaded and Sent open it and
// start nothing. The other three open nothing and record one state, the start of a new download.
TEST_F(Download, OnlyAWholeFileIsOpenedAtOnce)
{
    const std::pair<MsgState, bool> cases[] = {
        {MsgState::Downloaded, true},      {MsgState::Sent, true},
        {MsgState::DownloadFailed, false}, {MsgState::Downloading, false},
        {MsgState::Expired, false},
    };
    Msg::KMsg msg = receivedMsg();
    msg.filePath = writeFile(folder + "a.txt", "some");
    msg.taskId = "5";
    for (const auto& [state, whole] : cases) {
        SCOPED_TRACE(static_cast<int>(state));
        desktop.opened.clear();
        downloads.clear();
        // A fresh id keeps the download begun by an earlier case from counting for this one.
        ++msg.msgId;
        msg.state = state;
        store(msg);
        engine.invokeAutoDownloadOpenFileFromMsgId(QString::number(msg.msgId), true);
        settle();

        EXPECT_EQ(desktop.opened.size(), whole ? 1 : 0);
        EXPECT_EQ(downloads.size(), whole ? 0 : 1);
    }
}

// What the engine saw last outweighs the stored state and the file on disk. After the failed
// download the partial file is not opened but fetched anew, and opening again while that runs adds
// no request.
TEST_F(Download, OpeningFollowsTheLatestDownloadThoughTheStoreLags)
{
    Msg::KMsg msg = receivedMsg();
    msg.filePath = writeFile(folder + "a.txt", "par");
    store(msg);
    tell(download(msg.filePath), R"("transferStatus":-1)");

    open();
    const BusRequest second = bus.next(Operations::DownloadFile);
    open();
    EXPECT_EQ(desktop.opened.size(), 0);
    tell(second, R"("transferStatus":4)");
    EXPECT_EQ(desktop.opened.size(), 1);

    // The store now says Downloading although the download has ended, and the file is opened at
    // once, without a third request.
    msg.state = MsgState::Downloading;
    store(msg);
    open();
    EXPECT_EQ(desktop.opened.size(), 2);
    EXPECT_EQ(bus.requestsOf(Operations::DownloadFile).size(), 2);
}

// None of the three may be downloaded: one was sent from here, one came over near field with its
// file, and one is text. The sent one even has a fileId, so a request for it could be made. Of the
// three, just its own file is opened.
TEST_F(Download, ShowingAMessageNeverFetchesOverAFileThatWasNotDownloaded)
{
    Msg::KMsg sent = fileMsg(KMsgType::TempSpaceFile);
    sent.fileId = "f1";
    sent.state = MsgState::Sent;
    store(sent);
    store({.type = KMsgType::NearFieldFile,
           .senderDeviceId = "phone",
           .filePath = writeFile(host().path("received.txt")),
           .msgId = 2});
    store({.type = KMsgType::Text, .senderDeviceId = "phone", .msgId = 3});

    for (const char* msgId : {"1", "2", "3"})
        engine.invokeAutoDownloadOpenFileFromMsgId(msgId, false);
    settle();

    EXPECT_TRUE(bus.requestsOf(Operations::DownloadFile).isEmpty());
    EXPECT_EQ(downloads.size(), 0);
    EXPECT_TRUE(waitUntil([&] { return desktop.openedFiles() == QStringList{sent.filePath}; }));
}

// The text x gives id 0 and is turned away at once. The id 1 is a proper number, but no such
// message is stored, so it fails one step later with another log line.
TEST_F(Download, NothingIsOpenedForAnUnknownMessage)
{
    engine.invokeAutoDownloadOpenFileFromMsgId("x", true);
    open();

    EXPECT_TRUE(host().log.contains("autoDownloadOpenFileFromMsgId: msgId is 0"));
    EXPECT_TRUE(host().log.contains("autoDownloadOpenFileFromMsgId: syncQueryMsg is false"));
    EXPECT_EQ(downloads.size(), 0);
}

/// Deleted one at a time, or all at once.
struct DownloadDelete : Download, testing::WithParamInterface<bool>
{
    // With the parameter true the id is not used and the whole store is cleared, so a message that
    // has to survive cannot be in it.
    void remove(qint64 msgId)
    {
        if (GetParam())
            engine.invokeClearAllMsg();
        else
            engine.invokeDeleteTransferTask(QString::number(msgId));
        settle();
    }
};
INSTANTIATE_TEST_SUITE_P(, DownloadDelete, testing::Bool(),
                         [](const auto& all) { return all.param ? "All" : "One"; });

// The reserved file outlives a running download and also a stopped one, unlike a failed one, so
// deleting the message has to remove it. Once the file has bytes it stays.
TEST_P(DownloadDelete, GivesBackTheEmptyFileThatHeldItsName)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* members : {R"("outputFileSizeInByte":50)", R"("transferStatus":3)"}) {
        SCOPED_TRACE(members);
        store(receivedMsg());
        tell(download(folder + "a.txt", true), members);
        ASSERT_TRUE(QFileInfo::exists(folder + "a.txt"));
        remove(1);
        EXPECT_FALSE(QFileInfo::exists(folder + "a.txt"));
    }

    store(receivedMsg());
    tell(download(folder + "a.txt", true), R"("transferStatus":3)");
    writeFile(folder + "a.txt", "bytes");
    remove(1);
    EXPECT_EQ(readFile(folder + "a.txt"), "bytes");
}

// After the restart the engine has just the stored message to tell it about the file. It may
// remove the file while that is still empty, and must leave it when bytes have arrived.
TEST_P(DownloadDelete, GivesBackTheEmptyFileThatAnEarlierRunReserved)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QByteArray& content : {QByteArray(), QByteArray("bytes")}) {
        SCOPED_TRACE(content.constData());
        const Msg::KMsg msg = startDownload(receivedMsg());
        if (!content.isEmpty())
            writeFile(msg.filePath, content);
        restart();
        remove(msg.msgId);
        EXPECT_EQ(QFileInfo::exists(msg.filePath), !content.isEmpty());
        EXPECT_TRUE(storedMsgs().isEmpty());
        // Frees the name for the next pass, since the file with bytes survives the deletion.
        QFile::remove(msg.filePath);
    }
}

// An empty file at the message's stored path does not prove that it was reserved for that message.
// The cases put a file of the user's, of another download and one outside the download folder
// there, and each has to survive.
TEST_P(DownloadDelete, KeepsAnEmptyFileThatItDidNotReserveForThatDownload)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString sent = host().path("sent.txt");
    const struct
    {
        const char* holder;
        QString path;
        std::function<void()> hold;
    } cases[] = {
        {"the user's own", folder + "a.txt", [&] { writeFile(folder + "a.txt"); }},
        // Its message is not stored, so that clearing all leaves it be.
        {"another download's", folder + "a.txt",
         [&] { EXPECT_EQ(targetOf(download(folder + "a.txt", true, "2")), folder + "a.txt"); }},
        // As when a message that this PC sent was fetched back to where it came from.
        {"one outside the download folder", sent, [&] { writeFile(sent); }},
    };
    for (const auto& [holder, path, hold] : cases) {
        SCOPED_TRACE(holder);
        Msg::KMsg msg = receivedMsg();
        msg.state = MsgState::DownloadFailed;
        msg.filePath = path;
        msg.taskId = "5";
        store(msg);
        hold();
        // Drops what the engine remembers of the run, so the decision rests on what was kept
        // across it.
        restart();
        remove(msg.msgId);
        EXPECT_TRUE(QFileInfo(path).isFile());
        QFile::remove(path);
    }
}

/// Over IPC a stop request takes over the answers of its task; with the core module it does not.
struct DownloadCancel : Download, testing::WithParamInterface<Transport>
{
    // Hands the parameter to the fixture as its transport, so that each test below runs once over
    // IPC and once with the core module.
    DownloadCancel()
        : Download(GetParam())
    {
    }
};
RUN_OVER_BOTH_TRANSPORTS(DownloadCancel);

// The temp channel serves uploads too, so the end of a cancelled download could be mistaken for
// that of a send. It has to appear as state 7 in downloads, with nothing in uploads.
TEST_P(DownloadCancel, EndsAsACancelledDownloadAndNeverAsAFailedSend)
{
    const BusRequest task = download("/out/a.txt");
    tell(task, R"("outputFileSizeInByte":50)");
    engine.invokeCancelTempSpaceDownload("1");
    const BusRequest stop = bus.next(Operations::StopTask);
    EXPECT_EQ(stop.taskId, task.replyTaskId);
    // The end is reported on the stop request and on the task, since it depends on the transport
    // which of them is still heard. Either way one state 7 results, here even from transferStatus
    // 1.
    tell(stop, R"("channel":"temp","transferStatus":1)");
    tell(task, R"("channel":"temp","transferStatus":1)");

    EXPECT_EQ(downloads.each("status"), jsonArray("[3,3,4,7]"));
    EXPECT_EQ(uploads.size(), 0);
    EXPECT_FALSE(hasRecord());
}

// The stop waits until the first report brings the task id, and goes out then. That report still
// shows as a start and a progress, so the states are the same as for a later stop: 3, 3, 4 and 7.
TEST_P(DownloadCancel, AStopBeforeTheFirstReportStopsTheTaskOnceItHasAnId)
{
    const BusRequest task = download("/out/a.txt");
    engine.invokeCancelTempSpaceDownload("1");
    settle();
    // A stop of task 0 would stop nothing.
    EXPECT_TRUE(bus.requestsOf(Operations::StopTask).isEmpty());

    tell(task, R"("outputFileSizeInByte":50)");
    const BusRequest stop = bus.next(Operations::StopTask);
    EXPECT_EQ(stop.taskId, task.replyTaskId);
    tell(stop, R"("channel":"temp","transferStatus":3)");
    tell(task, R"("channel":"temp","transferStatus":3)");

    EXPECT_EQ(downloads.each("status"), jsonArray("[3,3,4,7]"));
    EXPECT_FALSE(hasRecord());
}

} // namespace
