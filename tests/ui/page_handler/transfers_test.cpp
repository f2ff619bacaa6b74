/*
 * Reports transfer states through the signals of the shared transfer task and checks both results:
 * the event that reaches the page and the message kept in the store. Nearly every test works on
 * message 5, which the fixture stores beforehand, so later reports in a test build on what earlier
 * ones left in that row. The recorded page events, by contrast, are cleared at each report. Some
 * tests also start from a page call and follow it to the bus request, whose reply or progress
 * notice then comes back as a page event and a new stored state.
 */
#include "tests/ui/page_handler/handler_fixture.h"

using namespace Testing;

namespace {

struct PageTransfers : HandlerTest
{
    void SetUp() override
    {
        // Task 1 and the name old.txt are known starting values, so a test can tell a field that a
        // report overwrote from one it left alone.
        store({.type = KMsgType::TempSpaceFile, .fileName = "old.txt", .taskId = "1", .msgId = 5});
    }

    /// Has the engine report on message 5, forgetting the events so far.
    template<typename Signal>
    void report(Signal signal, const char* entries)
    {
        QVariantMap state = json(entries).toVariantMap();
        // Added after parsing and as text, so the entries of a report leave the id out while every
        // expected event has to contain it.
        state["msgId"] = "5";
        // Has to come before the emit: a leftover event of the same name would otherwise satisfy
        // the next wait.
        page.events.clear();
        // The signal is given as a member pointer and emitted on another thread. Draining the
        // events afterwards lets a test look at the store, or at an empty list of events, right
        // after the report.
        runOffThread([&] { emit(KRelvaneMgr::transferTask()->*signal)(state); });
        drainEvents();
    }

    void upload(const char* entries) { report(&KTransferTask::sigUploadStateChange, entries); }
    void download(const char* entries) { report(&KTransferTask::sigDownloadStateChange, entries); }

    QJsonObject event(const QString& name) const
    {
        return page.waitForEvent("event.softbuss." + name);
    }
};

} // namespace

TEST_F(PageTransfers, FinishedUploadIsAnnouncedUnderItsTask)
{
    // The size comes as text and is too large for 32 bits, yet the event has to carry it as the
    // number 5000000000. The recipient, which the report leaves out, appears as an empty text.
    upload(R"({"status":5,"taskId":"42","fileSize":"5000000000","type":2,"channel":"temp"})");
    EXPECT_EQ(event("upload.start"), json(R"({"msgId":"5","fileSize":5000000000,"type":2,
        "recipientDeviceId":"","channel":"temp"})"));
    // The start report replaces the stored task 1, so later steps find the message under task 42.
    EXPECT_EQ(stored(5).taskId, "42");

    upload(R"({"status":6,"progress":"37","channel":"temp"})");
    EXPECT_EQ(event("upload.progress"), json(R"({"msgId":"5","progress":37,"channel":"temp"})"));

    // This report has a path but no newFileName. The event therefore carries an empty new name,
    // and the stored name stays old.txt although the path ends in a.txt.
    upload(R"({"status":1,"taskId":"42","type":2,"fileId":"f","fileSize":9,"path":"/d/a.txt"})");
    EXPECT_EQ(event("upload.finish"), json(R"({"msgId":"5","fileSize":9,"fileId":"f","type":2,
        "path":"/d/a.txt","newFileName":"","cloudPath":"","channel":""})"));
    EXPECT_EQ(stored(5).fileId, "f");
    EXPECT_EQ(stored(5).fileName, "old.txt");

    // A finished upload is not yet a sent message: the finish report itself triggers this second
    // request, which refers to the upload by its task. The id was reported as the text "42" and
    // leaves as a number.
    const BusRequest request = bus.next(Operations::SendMsgByTaskId);
    EXPECT_EQ(request.json()["taskId"], 42);
    const QJsonObject body = bodyOf(request.json()["request"]);
    // With no name from the cloud, the outgoing message takes the last part of the path, not the
    // stored old.txt.
    EXPECT_EQ(body["fname"], "a.txt");
    EXPECT_EQ(body["fid"], "f");
    EXPECT_EQ(body["fsize"], 9);

    // Only this acknowledgement moves the message to Sent and produces the result event.
    request.reply(ack(0));
    EXPECT_EQ(event("sendMsg.result")["result"], 1);
    EXPECT_EQ(stored(5).state, MsgState::Sent);
}

TEST_F(PageTransfers, NameThatTheCloudGaveIsStoredAndAnnounced)
{
    // The path ends in a.doc, but newFileName takes precedence over it in the store as well as in
    // the outgoing message.
    upload(R"({"status":1,"type":1,"path":"/a.doc","newFileName":"a(1).doc","cloudPath":"c"})");
    EXPECT_EQ(stored(5).fileName, "a(1).doc");
    EXPECT_EQ(stored(5).cloudPath, "c");
    EXPECT_EQ(bodyOf(bus.next(Operations::SendMsgByTaskId).json()["request"])["fname"], "a(1).doc");
}

TEST_F(PageTransfers, NearFieldSendEndsWithoutAnAnnouncement)
{
    // This signal takes an id, a result and an error instead of a map, so it cannot go through
    // report().
    runOffThread([] {
        emit KRelvaneMgr::transferTask()->sigSendNearFieldFileReply(
            "5", KRelvane::KSendResult::Failure, 7);
    });
    EXPECT_EQ(event("sendMsg.result"), json(R"({"msgId":"5","result":2,"error":7})"));
    EXPECT_EQ(stored(5).state, MsgState::SendFailed);

    // For type 3 the same finish status ends the send at once. The page gets sendMsg.result
    // instead of upload.finish, and the state becomes Sent with no bus request and no
    // acknowledgement.
    upload(R"({"status":1,"type":3})");
    EXPECT_EQ(event("sendMsg.result"), json(R"({"msgId":"5","result":1,"error":0})"));
    EXPECT_EQ(stored(5).state, MsgState::Sent);
    EXPECT_TRUE(bus.requestsOf(Operations::SendMsgByTaskId).isEmpty());
}

TEST_F(PageTransfers, OnlyACancelledCloudUploadLosesItsTask)
{
    // Both cancels mark the message as failed or leave it so, but with type 2 the old task 1 stays
    // stored, while the type 1 report below empties it.
    upload(R"({"status":7,"type":2,"channel":"temp"})");
    EXPECT_EQ(event("upload.cancel"), json(R"({"msgId":"5","channel":"temp"})"));
    EXPECT_EQ(stored(5).state, MsgState::SendFailed);
    EXPECT_EQ(stored(5).taskId, "1");

    upload(R"({"status":7,"type":1})");
    EXPECT_EQ(stored(5).taskId, "");
}

TEST_F(PageTransfers, FailedUploadIsStoredAndUnknownStatesAreIgnored)
{
    // Each report forgets the events before it, so each is looked at on its own.
    upload(R"({"status":3})");
    // An upload report with status 3 and a download report with no status at all must both pass
    // without an event and without touching the stored state.
    EXPECT_EQ(page.eventNames(), QStringList());
    download("{}");
    EXPECT_EQ(page.eventNames(), QStringList());
    EXPECT_EQ(stored(5).state, MsgState::None);

    upload(R"({"status":2,"error":4,"channel":"cloud"})");
    EXPECT_EQ(event("upload.error"), json(R"({"msgId":"5","error":4,"channel":"cloud"})"));
    EXPECT_EQ(stored(5).state, MsgState::SendFailed);
}

TEST_F(PageTransfers, DownloadKeepsTheStoreAndThePageInStep)
{
    // The steps run in this order on one stored message and are not independent: the file name
    // checked after the loop was set by the first step, the path by the last.
    const struct
    {
        const char* report;
        const char* event;
        const char* payload;
        MsgState state;
    } steps[] = {
        {R"({"status":3,"type":2,"path":"/d/a(1).txt"})", "start",
         R"({"type":2,"fileName":"a(1).txt"})", MsgState::Downloading},
        {R"({"status":4,"progress":"50"})", "progress", R"({"progress":50,"type":0,"fileName":""})",
         MsgState::Downloading},
        // A file that arrives directly has no message yet.
        {R"({"status":4,"type":3,"progress":"60","path":"/d/b.txt"})", "progress",
         R"({"progress":60,"type":3,"fileName":"b.txt"})", MsgState::Downloading},
        {R"({"status":7})", "cancel", "{}", MsgState::DownloadFailed},
        {R"({"status":2,"error":2})", "error", R"({"error":2})", MsgState::Expired},
        {R"({"status":2,"error":1})", "error", R"({"error":1})", MsgState::DownloadFailed},
        {R"({"status":1,"path":"/p"})", "finish", R"({"path":"/p"})", MsgState::Downloaded},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.report);
        QJsonObject payload = json(step.payload);
        // No report in the table names a channel, so each expected event has the same id and an
        // empty channel. Adding them here keeps the table to what differs.
        payload["msgId"] = "5";
        payload["channel"] = "";

        download(step.report);
        EXPECT_EQ(event(QString("download.") + step.event), payload);
        // The error number decides the state: with status 2, error 2 gives Expired and error 1
        // gives DownloadFailed, while the page sees the same kind of event.
        EXPECT_EQ(stored(5).state, step.state);
    }
    // Where the file ended up.
    EXPECT_EQ(stored(5).filePath, "/p");
    // Still the name from the start report. The progress report for /d/b.txt showed b.txt to the
    // page but did not rename the stored message.
    EXPECT_EQ(stored(5).fileName, "a(1).txt");
    EXPECT_EQ(stored(5).taskId, "1");

    // An explicit fileName wins over the last part of the path, so the user sees a_whole.txt while
    // the store keeps the shortened path where the file really is.
    download(R"({"status":3,"type":2,"path":"/d/a_shortened.txt","fileName":"a_whole.txt"})");
    EXPECT_EQ(event("download.start")["fileName"], "a_whole.txt");
    EXPECT_EQ(stored(5).filePath, "/d/a_shortened.txt");
    EXPECT_EQ(stored(5).fileName, "a_whole.txt");
}

TEST_F(PageTransfers, OtherReportsAreForwardedWhole)
{
    // The type of the list comes from the first entry, the only one that spells out std::pair. A
    // signal with a different signature could therefore not be added here.
    for (const auto& [signal, name] : {
             std::pair{&KTransferTask::sigNearFieldCount, "nearfield.count"},
             {&KTransferTask::sigUploadCloudSizelimit, "uploadcloud.filesizelimit"},
             {&KTransferTask::sigUploadCloudSpaceFull, "uploadcloud.spacefull"},
             {&KTransferTask::sigAllChannelFailed, "upload.allchannelfailed"},
             {&KTransferTask::sigChannelStateChange, "channel.state"},
         }) {
        report(signal, R"({"count":2,"lose":["temp"]})");
        // The nested list must arrive unchanged and nothing may be added or dropped, since the
        // whole object is compared.
        EXPECT_EQ(event(name), json(R"({"msgId":"5","count":2,"lose":["temp"]})"));
    }
}

TEST_F(PageTransfers, SendPanelsUploadIsAnnouncedWithItsChoice)
{
    KMsg msg = stored(5);
    msg.funcSource = FuncSource::SendToMyDevice;
    msg.selectedDeviceIds = QStringList{"phone"};
    // The chosen device is set only on this local copy, which the test does not store. The request
    // after the finished upload still has to name the phone, so the choice must survive from this
    // call until then.
    KRelvaneMgr::transferTask()->invokeUploadFileFromMsg(msg, true, false);
    bus.next(Operations::SendFile);

    upload(R"({"status":1,"type":2})");
    const BusRequest request = bus.next(Operations::SendMsgByTaskId);
    EXPECT_EQ(bodyOf(request.json()["request"])["selected_deviceid"], QJsonArray{"phone"});
    request.reply(ack(0));
    EXPECT_EQ(event("sendMsg.result")["result"], 1);
    EXPECT_EQ(stored(5).state, MsgState::Sent);
}

TEST_F(PageTransfers, RunningTransfersAreCancelledOnTheBus)
{
    // Expects the task to be stopped under the id that the bus gave it, although the page names
    // only the message. Returns void because ASSERT_TRUE leaves just this lambda when it fails.
    const auto expectStopBy = [this](const char* method, const QString& id,
                                     const BusRequest& task) {
        const QString running = R"({"taskId":%1,"source":"relvane","taskType":0,"transferStatus":2,
            "errorCode":0,"channel":"temp","inputFilePath":"","outputFilePath":"",
            "inputFileSizeInByte":2,"outputFileSizeInByte":1})";
        task.progress(running.arg(task.replyTaskId));
        // The progress notice is what ties the task id to the message. Cancelling before it is
        // stored would leave the cancel without the id it is checked for.
        ASSERT_TRUE(
            waitUntil([&] { return stored(id).taskId == QString::number(task.replyTaskId); }));

        EXPECT_EQ(call(method, {{"msgId", id}}), yes);
        EXPECT_EQ(bus.next(Operations::StopTask).taskId, task.replyTaskId);
    };

    call("tempSpaceDownload", json(R"({"msgId":"5","fileId":"f","fileSize":"2","fileName":"a"})"));
    expectStopBy("cancelTempSpaceDownload", "5", bus.next(Operations::DownloadFile));

    // Message 6 is not stored by the test; sending it through the page call has to create the row
    // that the wait above looks for.
    call("sendMsg", {{"type", "file"}, {"msgId", "6"}, {"path", writeFile(host().path("a.zip"))}});
    expectStopBy("cancelUpload", "6", bus.next(Operations::SendFile));
}

TEST_F(PageTransfers, NearFieldReceiveIsRetriedAndCancelledUnderItsTask)
{
    // The failed message keeps its task 42, and the retry must recover that task instead of
    // starting a new one.
    store({.type = KMsgType::NearFieldFile,
           .state = MsgState::DownloadFailed,
           .taskId = "42",
           .msgId = 6,
           .extInfo = R"({"ownerId":"o1","fileTaskType":1})"});
    // Only the detail status is left open: filled with 6 the notice announces a start, and filled
    // with 5 a cancel.
    const QString notice = R"({"taskId":42,"source":"relvane","taskType":1,"transferStatus":2,
        "errorCode":0,"channel":"phone","inputFilePath":"","outputFilePath":"/d/a.txt",
        "inputFileSizeInByte":2,"outputFileSizeInByte":1,"detailTranslateStatus":%1})";

    EXPECT_EQ(call("retryRecv", {{"msgId", "6"}}), yes);
    const BusRequest retry = bus.next(Operations::RecoverTask);
    EXPECT_EQ(retry.taskId, 42);
    retry.progress(notice.arg(6));
    EXPECT_EQ(event("download.start")["msgId"], "6");
    EXPECT_EQ(stored(6).state, MsgState::Downloading);

    EXPECT_EQ(call("cancelNearFieldTransferFile", {{"msgId", "6"}}), yes);
    const BusRequest stop = bus.next(Operations::StopTask);
    EXPECT_EQ(stop.taskId, 42);
    // The page's cancel call has already returned yes, but the cancel event and the failed state
    // come from this reply to the stop request.
    stop.reply(notice.arg(5));
    EXPECT_EQ(event("download.cancel"), json(R"({"msgId":"6","channel":"phone"})"));
    EXPECT_EQ(stored(6).state, MsgState::DownloadFailed);
}

TEST_F(PageTransfers, LimitNoticesAreHandedToTheHost)
{
    const QJsonObject args{{"path", "/a"}, {"taskId", "7"}, {"fileSize", "5000000000"}};
    EXPECT_EQ(call("showFileSizeLimitPane", args), yes);
    EXPECT_EQ(call("showCloudSpaceFullPane", args), yes);

    // Both calls end in the same host function, so the notices are told apart by order. value()
    // yields an empty entry if one is missing, which fails the check instead of reading past the
    // end.
    const QList<CloudCall> notices = host().cloud.callsOf("notifyShowLimitBubble");
    EXPECT_TRUE(notices.value(0).args["param"].contains(R"("TaskID":"7","UploadLimitType":"Vip)"));
    EXPECT_TRUE(
        notices.value(1).args["param"].contains(R"("FilePath":"/a","From":"pc_cloud_space")"));
}
