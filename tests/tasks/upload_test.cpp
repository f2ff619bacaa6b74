/*
 * Follows uploads from the engine call to the SendFile or RecoverTask request on the bus, and back
 * from the bus reports to the events, the stored message and the running record. Most tests send a
 * message, feed reports to the returned task with tell, and compare the recorded events. The first
 * report of a task brings the start event, status 5, ahead of what the report itself says. A
 * record is dropped at the end of a transfer only when setChannelCount has told how many channels
 * to expect, so tests that check hasRecord after a report set it first.
 */
#include "tests/tasks/engine_fixture.h"

using namespace Testing;

namespace {

using Upload = EngineFixture;

TEST_F(Upload, AsksForTheChannelsOfItsType)
{
    const struct
    {
        KMsgType type;
        FuncSource source;
        bool nearFieldOnly;
        // A sum of channel bits: 1 is near field, 2 the temp space and 4 the cloud. A temp space
        // file from the main panel gets 1 + 2 = 3, and 0 means that the type has no channel.
        int channels;
    } cases[] = {
        {KMsgType::CloudFile, FuncSource::MainPanel, false, 4},
        {KMsgType::TempSpaceFile, FuncSource::MainPanel, false, 3},
        {KMsgType::TempSpaceFile, FuncSource::SendToMyDevice, false, 2},
        {KMsgType::CloudFile, FuncSource::MainPanel, true, 1},
        {KMsgType::PhonePositionHint, FuncSource::MainPanel, false, 0},
    };
    for (const auto& [type, source, nearFieldOnly, channels] : cases) {
        Msg::KMsg msg = fileMsg(type);
        msg.funcSource = source;
        engine.invokeUploadFileFromMsg(msg, true, nearFieldOnly);

        const QJsonObject request = bus.next(Operations::SendFile).json();
        EXPECT_EQ(request["operationTypes"].toInt(), channels);
        // The content is the near field body, so it is filled just for the odd sums, 1 and 3.
        EXPECT_EQ(request["content"].toString().isEmpty(), channels % 2 == 0) << channels;
        // Sending to low versions is asked for when near field is the sole channel, not when it is
        // one of two.
        EXPECT_EQ(request["sendOnLowVersion"].toBool(), channels == 1) << channels;
        EXPECT_EQ(jsonObject(request["extraJson"].toString()).size(), channels == 4 ? 4 : 1);
    }

    // With the near field switch off, the same temp space file drops from 3 to 2.
    manager.configure(2047, {{"relvane_nearfield_switch", false}});
    EXPECT_EQ(send(fileMsg(KMsgType::TempSpaceFile)).json()["operationTypes"].toInt(), 2);
}

TEST_F(Upload, ANearFieldBodyCarriesWhatTheSendPanelChose)
{
    Msg::KMsg msg = fileMsg(KMsgType::TempSpaceFile);
    msg.funcSource = FuncSource::SendToMyDevice;
    msg.selectedDeviceIds = QStringList{"phone"};
    msg.sendTime = 17;
    msg.triggerMethod = "click";
    msg.scanFileId = "s";
    // The last argument restricts the send to near field, whose body is a JSON string within the
    // request. It is parsed before comparing, so member order does not matter.
    engine.invokeUploadFileFromMsg(msg, true, true);

    EXPECT_EQ(jsonObject(bus.next(Operations::SendFile).json()["content"].toString()),
              jsonObject(R"({"cmd":"push_dialog","type":3,"fid":"","fname":"a.txt","fsize":200,
                  "body":"","nfid":0,"picwidth":0,"picheight":0,"selected_deviceid":["phone"],
                  "send_source":1,"send_time":17,"trigger_method":"click","scanFileId":"s"})"));
}

TEST_F(Upload, GoesToTheCloud)
{
    const Msg::KMsg msg = fileMsg(KMsgType::CloudFile);
    const BusRequest task = send(msg);
    // Taking extraJson out lets the remaining request be compared as a whole, and the nested
    // string as parsed JSON.
    QJsonObject request = task.json();
    EXPECT_EQ(jsonObject(request.take("extraJson").toString()),
              jsonObject(R"({"callFrom":"relvane","userId":"u1","cloudDir":"Application|Relvane",
                             "msgId":"1"})"));
    EXPECT_EQ(request, jsonObject(QString(R"({"action":"relvane","version":1,"content":"",
        "inputPath":"%1","source":"relvane","devices":{"devices":[]},"operationTypes":4,
        "expiration":1,"needSendUploadMsg":false,"sendOnLowVersion":false})")
                                      .arg(msg.filePath)));
    EXPECT_EQ(stored().filePath, msg.filePath);

    setChannelCount(1);
    // 99 of the message's 200 bytes is 49.5 percent, reported as "49": the fraction is cut, not
    // rounded.
    tell(task, R"("channel":"cloud","outputFileSizeInByte":99)");
    // For the cloud, transfer status 1 adds no event, whereas for the temp space it is reported as
    // status 7.
    tell(task, R"("channel":"cloud","transferStatus":1)");
    tell(task, R"("channel":"cloud","transferStatus":4)");
    EXPECT_TRUE(hasRecord()) << "an end without a file id is no end";
    tell(task, R"("channel":"cloud","transferStatus":4,"outputFilePath":"f1",
                  "extraJson":"{\"newFileName\":\"a(1).txt\",\"virtualPath\":\"/cloud\"}")");

    EXPECT_EQ(uploads.all(), jsonArray(QString(R"([
        {"status":5,"msgId":"1","type":1,"channel":"cloud","taskId":"%1","fileSize":200,
         "recipientDeviceId":""},
        {"status":6,"msgId":"1","type":1,"channel":"cloud","progress":"49"},
        {"status":1,"msgId":"1","type":1,"channel":"cloud","fileSize":200,"fileId":"f1","path":"%2",
         "cloudPath":"/cloud","newFileName":"a(1).txt","ownerId":""}])")
                                           .arg(QString::number(task.replyTaskId), msg.filePath)));
    EXPECT_FALSE(hasRecord());
}

TEST_F(Upload, ToTheTempSpaceUntiesTheMessageFromItsOwner)
{
    const BusRequest task = send(fileMsg(KMsgType::TempSpaceFile));
    // The end event still names owner "o1", but the stored message loses ownerId and fileTaskType
    // afterwards. Unrelated values such as picWidth 300 must survive, and members not given before
    // are filled with 0.
    engine.invokeUpdateMsgExtInfo("1", {{"ownerId", "o1"}, {"fileTaskType", 2}, {"picWidth", 300}});
    tell(task, R"("channel":"temp","transferStatus":4,"outputFilePath":"f1")");

    EXPECT_EQ(uploads.last(), jsonObject(QString(R"({"status":1,"msgId":"1","type":2,
        "channel":"temp","fileSize":200,"fileId":"f1","path":"/in/a.txt","ownerId":"o1",
        "taskId":%1})")
                                             .arg(task.replyTaskId)));
    EXPECT_EQ(jsonObject(stored().extInfo), jsonObject(R"({"ownerId":"","fileTaskType":0,
        "recvTime":0,"picWidth":300,"picHeight":0})"));
}

TEST_F(Upload, ProgressIsAPercentWhateverTheSizes)
{
    const BusRequest task = send(fileMsg(KMsgType::TempSpaceFile));
    // The second pair would overflow 64 bits if the output size were first multiplied by 100: 9e17
    // * 100 is 9e19, above the limit of about 9.2e18. An input size of 0 must give "0" and not a
    // division by zero. The last report has no input size, so 900 is measured against the
    // message's 200 and capped at 100.
    for (const char* sizes :
         {R"("inputFileSizeInByte":10000000000,"outputFileSizeInByte":7500000000)",
          R"("inputFileSizeInByte":9000000000000000000,"outputFileSizeInByte":900000000000000000)",
          R"("inputFileSizeInByte":0,"outputFileSizeInByte":5)", R"("outputFileSizeInByte":900)"}) {
        tell(task, R"("channel":"temp",)" + QString(sizes));
    }

    // Only the start event carries a file size, taken from the first report rather than from the
    // message.
    EXPECT_EQ(uploads.each("fileSize"), jsonArray("[10000000000]"));
    EXPECT_EQ(uploads.each("progress"), jsonArray(R"(["75","10","0","100"])"));
}

TEST_F(Upload, TellsHowItEnded)
{
    const struct
    {
        const char* report;
        const char* state;
        // Whether the upload counts as failed on all channels. This is separate from the event:
        // detail code -2 shows status 7 like a pause, yet is counted as lost.
        bool lost;
    } cases[] = {
        {R"("channel":"cloud","transferStatus":3)",
         R"({"status":7,"msgId":"1","type":1,"channel":"cloud"})", false},
        {R"("channel":"cloud","transferStatus":-1,"detailErrorCode":-2)",
         R"({"status":7,"msgId":"1","type":1,"channel":"cloud"})", true},
        {R"("channel":"cloud","transferStatus":-1,"detailErrorCode":5)",
         R"({"status":2,"msgId":"1","error":1})", true},
        {R"("channel":"temp","transferStatus":1)",
         R"({"status":7,"msgId":"1","type":2,"channel":"temp"})", false},
        {R"("channel":"temp","transferStatus":-1,"errorCode":3)",
         R"({"status":2,"msgId":"1","error":2})", true},
        {R"("channel":"temp","transferStatus":-1,"errorCode":2)",
         R"({"status":2,"msgId":"1","error":1})", true},
        {R"("channel":"cloud","transferStatus":-1,"errorCode":4,"detailErrorCode":4)",
         R"({"status":2,"msgId":"1","error":3})", true},
        {R"("channel":"temp","transferStatus":-1,"errorCode":5)",
         R"({"status":2,"msgId":"1","error":4})", true},
    };
    for (const auto& [members, state, lost] : cases) {
        SCOPED_TRACE(members);
        // Recorders keep their entries from one pass to the next, so this one is emptied to let
        // the size stand for the current case.
        allFailed.clear();
        const BusRequest task = send(fileMsg(KMsgType::CloudFile));
        setChannelCount(1);
        tell(task, members);

        EXPECT_EQ(uploads.last(), jsonObject(state));
        EXPECT_EQ(allFailed.size(), lost ? 1 : 0);
        // The record goes in the paused cases too, not just after a failure.
        EXPECT_FALSE(hasRecord());
    }
}

TEST_F(Upload, UnreadableRepeatedAndLateRepliesChangeNothing)
{
    const BusRequest first = send(fileMsg(KMsgType::TempSpaceFile));
    // Neither unreadable text, nor a finish without a file id, nor an undecodable response may
    // produce so much as a start event.
    first.progress("nonsense");
    first.progress(R"({"channel":"temp","transferStatus":4})");
    first.respond(SoftBus::Error::Undecodable, {first.replyTaskId, first.operation});
    settle();
    EXPECT_EQ(uploads.size(), 0);

    // Without a channel count the record outlives the end.
    const QString finished = R"("channel":"temp","transferStatus":4,"outputFilePath":"f1")";
    tell(first, finished);
    // The repeated finish is ignored although the record is still there.
    tell(first, finished);
    // Sending the same message again makes a new task. The late failure of the first must not hit
    // the second, so the statuses stay 5 and 1 until the second one finishes.
    const BusRequest second = send(fileMsg(KMsgType::TempSpaceFile));
    tell(first, R"("channel":"temp","transferStatus":-1)");
    EXPECT_EQ(uploads.each("status"), jsonArray("[5,1]"));

    tell(second, finished);
    EXPECT_EQ(uploads.each("status"), jsonArray("[5,1,5,1]"));
}

TEST_F(Upload, FailsWhenTheBusWillSayNoMoreOfIt)
{
    const QJsonObject failed = jsonObject(R"({"status":2,"msgId":"1","error":1})");
    // The bus refuses before any report, so the failure comes without a start event.
    send(fileMsg(KMsgType::TempSpaceFile)).fail(7);
    settle();
    EXPECT_EQ(uploads.all(), QJsonArray{failed});

    // This task has already reported when the bus reconnects. Its reports will not resume, so the
    // upload must end as failed instead of waiting.
    tell(send(fileMsg(KMsgType::CloudFile)), R"("channel":"cloud")");
    bus.reconnect();
    settle();
    EXPECT_EQ(uploads.last(), failed);

    uploads.clear();
    // Here the host issues no requests at all, and the engine has to report the failure by itself.
    host().cloud.issuesRequests = false;
    engine.invokeUploadFileFromMsg(fileMsg(KMsgType::TempSpaceFile), true, false);
    ASSERT_TRUE(waitUntil([&] { return uploads.size() > 0; }));
    EXPECT_EQ(uploads.all(), QJsonArray{failed});
    EXPECT_FALSE(hasRecord());
}

TEST_F(Upload, FallsBackToTheTempSpaceAlone)
{
    Msg::KMsg msg = fileMsg(KMsgType::CloudFile);
    // This source excludes near field, so the fall back uses type 2 alone; from the main panel it
    // would be 3.
    msg.funcSource = FuncSource::SendToMyDevice;
    msg.taskId = "5";
    const BusRequest cloud = send(msg);
    setChannelCount(1);
    const QString refusal = R"("channel":"cloud","transferStatus":-1,"detailErrorCode":32)";
    tell(cloud, refusal);
    // The refusal is repeated on purpose: there must be one space-full notice and one fall back,
    // which makes two SendFile requests including the first.
    tell(cloud, refusal);

    EXPECT_EQ(spaceFull.all(),
              jsonArray(QString(R"([{"msgId":"1","taskId":"%1","path":"%2","fileSize":200}])")
                            .arg(QString::number(cloud.replyTaskId), msg.filePath)));
    EXPECT_EQ(bus.requestsOf(Operations::SendFile).size(), 2);
    const BusRequest temp = bus.next(Operations::SendFile);
    EXPECT_EQ(temp.json()["operationTypes"].toInt(), 2);
    EXPECT_EQ(stored().type, KMsgType::TempSpaceFile);
    EXPECT_EQ(stored().taskId, "");

    // The send goes on, and is not to be taken for failed.
    EXPECT_EQ(allFailed.size(), 0);
    setChannelCount(1);
    tell(temp, R"("channel":"temp","transferStatus":4,"outputFilePath":"f1")");
    EXPECT_EQ(uploads.each("fileId"), jsonArray(R"(["f1"])"));
    EXPECT_EQ(allFailed.size(), 0);
    EXPECT_FALSE(hasRecord());
}

TEST_F(Upload, AFallBackWithNearFieldRunsOnAllOfItsOwnChannels)
{
    // Detail code 19 leads to the over-size notice where 32 led to the space-full one; both switch
    // to the temp space.
    tell(send(fileMsg(KMsgType::CloudFile)),
         R"("channel":"cloud","transferStatus":-1,"detailErrorCode":19)");
    EXPECT_EQ(overSizeLimit.size(), 1);
    const BusRequest task = bus.next(Operations::SendFile);
    EXPECT_EQ(task.json()["operationTypes"].toInt(), 3);

    // The new task has two channels of its own. The record is gone after the phone and the temp
    // space have both reported, and the cloud's refusal is not counted against them.
    setChannelCount(2);
    tell(task, R"("channel":"phone","isSender":true,"detailTranslateStatus":10)");
    tell(task, R"("channel":"temp","transferStatus":4,"outputFilePath":"f1")");

    EXPECT_EQ(uploads.each("fileId"), jsonArray(R"(["f1"])"));
    EXPECT_EQ(stored().type, KMsgType::TempSpaceFile);
    EXPECT_EQ(allFailed.size(), 0);
    EXPECT_FALSE(hasRecord());
}

TEST_F(Upload, AMessageWithAnOwnerIsResumed)
{
    const BusRequest task = send(fileMsg(KMsgType::TempSpaceFile));
    setChannelCount(1);
    tell(task, R"("channel":"temp","transferStatus":1)");
    Msg::KMsg msg = stored();
    // Resuming needs the owner id in extInfo and the old task id in the stored message, so both
    // are written back before the second call.
    msg.taskId = QString::number(task.replyTaskId);
    msg.extInfo = R"({"ownerId":"o1"})";
    store(msg);

    // With false as the second argument the engine reads the message from storage, which is why an
    // id is enough here.
    engine.invokeUploadFileFromMsg({.msgId = 1}, false, false);
    const BusRequest resumed = bus.next(Operations::RecoverTask);
    EXPECT_EQ(resumed.taskId, task.replyTaskId);
    tell(resumed, R"("channel":"temp","transferStatus":4,"outputFilePath":"f1")");

    // 5 and 7 come from the first run, 5 and 1 from the resumed one: a resumed task announces its
    // start again under the same task id.
    EXPECT_EQ(uploads.each("status"), jsonArray("[5,7,5,1]"));
    EXPECT_EQ(bus.requestsOf(Operations::SendFile).size(), 1);
}

TEST_F(Upload, AMessageThatIsNotStoredIsNotSent)
{
    // The message is complete, but the false flag demands a stored one, so nothing reaches the
    // bus.
    engine.invokeUploadFileFromMsg(fileMsg(KMsgType::CloudFile), false, false);
    settle();

    EXPECT_TRUE(host().log.contains("KTransferTask::uploadFileFromMsg: no found msgId:1"));
    EXPECT_TRUE(bus.requestsOf(Operations::SendFile).isEmpty());
}

} // namespace
