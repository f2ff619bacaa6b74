/*
 * Tests what becomes of a transfer that is stopped or whose message is deleted. A test sends a
 * file message, plays the reports of its task over the bus, cancels through the engine, and
 * compares the StopTask requests with the states recorded in uploads. A task can be named in a
 * stop request once it has reported, so stops are tried both before and after the first report.
 * The later tests look at what a deletion removes from the store and the disk.
 */
#include "tests/tasks/engine_fixture.h"

#include "utils/images.h"

#include <QFile>

#include <functional>

using namespace Testing;

namespace {

struct Cancel : EngineFixture
{
    /// With the core module a task's own request is still answered after a stop request.
    Cancel()
        : EngineFixture(Transport::Core)
    {
    }

    /// An upload that has reported once, with its states so far forgotten.
    BusRequest running(KMsgType type, const QString& channel)
    {
        // The report has to come before the caller cancels, since a stop is held back until the
        // task has told its id. Clearing uploads afterwards leaves a test to compare just the
        // states that its own steps cause.
        BusRequest task = send(fileMsg(type));
        setChannelCount(1);
        tell(task, QString(R"("channel":"%1")").arg(channel));
        uploads.clear();
        return task;
    }

    QList<qint64> stoppedTasks()
    {
        // Settling first makes an empty list mean that no stop was sent, not that one is still on
        // its way. The list covers the whole test so far, so loops compare it with an earlier one.
        settle();
        QList<qint64> ids;
        for (const BusRequest& request : bus.requestsOf(Operations::StopTask))
            ids.append(request.taskId);
        return ids;
    }
};

// Asking for the stop changes no state yet. State 7 follows once the stop request has reported and
// been answered, and comes once although both happen. The record is gone by then, so the second
// pass can reuse message 1.
TEST_F(Cancel, AnUploadEndsOnceWhenTheStopIsAnswered)
{
    for (const auto& [type, channel] :
         {std::pair{KMsgType::CloudFile, "cloud"}, {KMsgType::TempSpaceFile, "temp"}}) {
        const BusRequest task = running(type, channel);
        engine.invokeCancelUpload("1");
        const BusRequest stop = bus.next(Operations::StopTask);
        EXPECT_EQ(stop.taskId, task.replyTaskId);
        EXPECT_EQ(uploads.size(), 0);

        tell(stop, QString(R"("channel":"%1","transferStatus":3)").arg(channel));
        stop.reply();
        settle();
        EXPECT_EQ(uploads.all(), (QJsonArray{QJsonObject{{"status", 7},
                                                         {"msgId", "1"},
                                                         {"type", static_cast<int>(type)},
                                                         {"channel", channel}}}));
        EXPECT_FALSE(hasRecord());
    }
}

// The engine has to remember a stop that comes too early and send it with the first report. The
// stops list holds the cancel methods to call in turn, and a null stopped skips the check of the
// end state.
TEST_F(Cancel, AStopBeforeTheFirstReportStopsTheTaskOnceItHasAnId)
{
    using Stop = void (KTransferTask::*)(const QString&);
    const Stop upload = &KTransferTask::invokeCancelUpload;
    const Stop nearField = &KTransferTask::invokeCancelNearFieldTransfer;
    const struct
    {
        KMsgType type;
        QList<Stop> stops;
        const char* firstReport;
        const char* stopped;
    } cases[] = {
        {KMsgType::CloudFile,
         {upload},
         R"("channel":"cloud")",
         R"({"status":7,"msgId":"1","type":1,"channel":"cloud"})"},
        {KMsgType::TempSpaceFile,
         {upload},
         R"("channel":"temp")",
         R"({"status":7,"msgId":"1","type":2,"channel":"temp"})"},
        // As the page stops a send, twice over.
        {KMsgType::TempSpaceFile,
         {upload, nearField, nearField},
         R"("channel":"phone","isSender":true,"detailTranslateStatus":3)",
         nullptr},
    };
    for (const auto& [type, stops, firstReport, stopped] : cases) {
        SCOPED_TRACE(firstReport);
        const BusRequest task = send(fileMsg(type));
        // Stops of the earlier cases are still in the list, so the new ones are those beyond this
        // count.
        const qsizetype stopsBefore = stoppedTasks().size();
        for (const Stop stop : stops)
            std::invoke(stop, engine, "1");
        // A stop of task 0 would stop nothing.
        EXPECT_EQ(stoppedTasks().size(), stopsBefore);

        tell(task, firstReport);
        // One for the upload and one for near field, as once the task has reported.
        const qint64 id = task.replyTaskId;
        // The third case cancels three times, upload and twice near field, but expects two
        // requests: the repeated near-field stop adds none.
        const QList<qint64> expected = stops.size() > 1 ? QList<qint64>{id, id} : QList<qint64>{id};
        EXPECT_EQ(stoppedTasks().mid(stopsBefore), expected);
        if (stopped) {
            uploads.clear();
            bus.next(Operations::StopTask).reply();
            settle();
            EXPECT_EQ(uploads.all(), QJsonArray{jsonObject(stopped)});
        }
    }
}

// Neither an unknown message nor a cloud upload has a near-field transfer to stop. A temp upload
// may have one, so the same call with the same message id then sends a stop.
TEST_F(Cancel, NearFieldIsStoppedOnlyWhereItRuns)
{
    engine.invokeCancelUpload("1");
    engine.invokeCancelNearFieldTransfer("1");
    running(KMsgType::CloudFile, "cloud");
    engine.invokeCancelNearFieldTransfer("1");
    EXPECT_THAT(stoppedTasks(), testing::IsEmpty());
    EXPECT_EQ(host().log.count("no found msgInfo msgId:1"), 2);

    const BusRequest task = running(KMsgType::TempSpaceFile, "temp");
    engine.invokeCancelNearFieldTransfer("1");
    EXPECT_THAT(stoppedTasks(), testing::ElementsAre(task.replyTaskId));

    // The report comes on the stop request and names the phone channel, so the end state carries
    // type 3 and that channel, not the temp channel that the upload began on.
    tell(bus.next(Operations::StopTask),
         R"("channel":"phone","isSender":true,"detailTranslateStatus":5)");
    EXPECT_EQ(uploads.all(), jsonArray(R"([{"status":7,"msgId":"1","type":3,"channel":"phone"}])"));
}

// The parameter chooses the way to delete: true clears all messages, false deletes message 1.
struct Delete : Cancel, testing::WithParamInterface<bool>
{
};
INSTANTIATE_TEST_SUITE_P(, Delete, testing::Bool(),
                         [](const auto& all) { return all.param ? "All" : "One"; });

// Reports still on their way when the message is deleted, on either channel, must neither show a
// state nor bring the message back into the store.
TEST_P(Delete, CancelsTheTaskAndIgnoresWhatItStillReports)
{
    const BusRequest task = running(KMsgType::TempSpaceFile, "temp");
    if (GetParam())
        engine.invokeClearAllMsg();
    else
        engine.invokeDeleteTransferTask("1");
    EXPECT_THAT(stoppedTasks(), testing::ElementsAre(task.replyTaskId));

    for (const char* members : {R"("channel":"phone","isSender":true,"detailTranslateStatus":3)",
                                R"("channel":"phone","isSender":true,"detailTranslateStatus":8)",
                                R"("channel":"temp","transferStatus":4,"outputFilePath":"f1")"}) {
        tell(task, members);
    }
    EXPECT_EQ(uploads.size(), 0);
    EXPECT_TRUE(storedMsgs().isEmpty());
}

TEST_P(Delete, CancelsATaskThatHadNotToldItsIdOnceItDoes)
{
    const BusRequest task = send(fileMsg(KMsgType::TempSpaceFile));
    if (GetParam())
        engine.invokeClearAllMsg();
    else
        engine.invokeDeleteTransferTask("1");
    // Taken as the baseline for what follows. The two equal reports may add one stop between them,
    // not one each.
    const QList<qint64> before = stoppedTasks();

    tell(task, R"("channel":"temp")");
    tell(task, R"("channel":"temp")");
    EXPECT_EQ(stoppedTasks(), before + QList<qint64>{task.replyTaskId});
    EXPECT_EQ(uploads.size(), 0);
    EXPECT_TRUE(storedMsgs().isEmpty());
}

// Each message names a thumbnail by another path, and just the file that really lies in the
// thumbnail folder may go. The neighbour's folder name begins with that folder's name, so
// comparing prefixes would not do, and the paths through the link and through \"..\" start inside
// the folder but lead out of it.
TEST_F(Cancel, DeletingRemovesOnlyAThumbnailOfOurOwn)
{
    const QString folder = KUtils::thumbnailDir();
    const QString own = writeFile(folder + "/own.jpg");
    const QString photo = writeFile(host().path("relvanethumbnail/photo.jpg"));
    const QString neighbour = writeFile(folder + "2/photo.jpg");
    ASSERT_TRUE(QFile::link(host().path("relvanethumbnail"), folder + "/link"));

    Msg::KMsg msg = fileMsg(KMsgType::TempSpaceFile);
    for (const QString& path : {own, photo, neighbour, QString(folder + "/link/photo.jpg"),
                                QString(folder + "/../relvanethumbnail2/photo.jpg")}) {
        ++msg.msgId;
        msg.thumbnailPath = path;
        store(msg);
        engine.invokeDeleteTransferTask(QString::number(msg.msgId));
    }

    EXPECT_TRUE(storedMsgs().isEmpty());
    EXPECT_FALSE(QFile::exists(own));
    EXPECT_TRUE(QFile::exists(photo));
    EXPECT_TRUE(QFile::exists(neighbour));
}

// Messages 1 and 2 have tasks to stop, message 3 has a file but no task, and message 4 is not
// marked as having a thumbnail and is left out. One log line covers the three, with the two tasks
// in either order. None of them sets thumbnailPath, yet the file in the thumbnail folder has to
// go.
TEST_F(Cancel, ClearingGivesUpThePicturesAndTheirThumbnails)
{
    bus.answer(Operations::StopTask, {});
    const QString thumbnail = writeFile(KUtils::thumbnailDir() + "/own.jpg");
    constexpr auto type = KMsgType::TempSpaceFile;
    store({.type = type, .fileId = "f1", .taskId = "11", .msgId = 1, .thumbnail = true});
    store({.type = type, .fileId = "f2", .taskId = "12", .msgId = 2, .thumbnail = true});
    store({.type = type, .fileId = "f3", .msgId = 3, .thumbnail = true});
    store({.type = type, .fileId = "f4", .taskId = "14", .msgId = 4});

    engine.invokeClearAllMsg();

    EXPECT_THAT(stoppedTasks(), testing::UnorderedElementsAre(11, 12));
    EXPECT_EQ(host().log.count("delete Task"), 1);
    EXPECT_TRUE(host().log.contains("delete Task msgType:2 taskId:11|12 fileId:f3")
                || host().log.contains("delete Task msgType:2 taskId:12|11 fileId:f3"));
    EXPECT_TRUE(storedMsgs().isEmpty());
    EXPECT_FALSE(QFile::exists(thumbnail));
}

TEST_F(Cancel, NothingIsDeletedWithoutTheCloudService)
{
    store(fileMsg(KMsgType::CloudFile));
    KHostServices services = KCoreApplication::services();
    host().remove(&KHostServices::cloud);
    engine.invokeDeleteTransferTask("1");
    engine.invokeClearAllMsg();
    // Gives the deletions queued before it their turn while the cloud service is still missing.
    // Restored sooner, the service would be there when they run.
    onTaskThread([] {});
    host().setServices(services);

    EXPECT_EQ(host().log.count("cloudService is null"), 2);
    EXPECT_EQ(storedMsgs().size(), 1);
}

} // namespace
