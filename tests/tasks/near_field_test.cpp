#include "tests/tasks/engine_fixture.h"

#include "messaging/softbuss_notice.h"
#include "records/bus_device.h"
#include "sdk/app/named_flags.h"
#include "sdk/os/named_mutex.h"

#include <QDateTime>

using namespace Testing;

namespace {

struct NearField : EngineFixture
{
    /// A notice of task 5, by which the phone sends us a file.
    void receive(int status, const QString& members = R"("clientId":77)")
    {
        bus.notify(Operations::TaskStatusNotice,
                   report(QString(R"("taskType":1,"taskId":5,"channel":"phone","time":1700000000999,
                       "outputFilePath":"/out/a.txt","extraJson":"{\"ownerId\":\"o1\"}",
                       "detailTranslateStatus":%1,%2)")
                              .arg(QString::number(status), members)));
        settle();
    }

    void tellSent(const BusRequest& task, int status, const QString& members = R"("time":0)")
    {
        tell(task, QString(R"("channel":"phone","isSender":true,"outputFilePath":"nf1",
                 "extraJson":"{\"ownerId\":\"o1\"}","detailTranslateStatus":%1,%2)")
                       .arg(QString::number(status), members));
    }

    /// "Send again" on a file that failed to reach the phone alone, under task 42.
    Msg::KMsg sendAgainToThePhone()
    {
        Msg::KMsg msg = fileMsg(KMsgType::NearFieldFile);
        msg.state = MsgState::SendFailed;
        msg.taskId = "42";
        msg.extInfo = R"({"ownerId":"o1","fileTaskType":0,"oneDevice":true})";
        store(msg);
        SoftBus::Protocol::DeviceInfo phone;
        phone.identifyInfo.deviceId = "phone";
        engine.invokeSendFileToNearfieldDevice("1", msg.filePath, phone.toQString());
        return msg;
    }

    static Msg::KMsg unfinishedReceive()
    {
        return {.type = KMsgType::NearFieldFile,
                .state = MsgState::DownloadFailed,
                .senderDeviceId = "phone",
                .filePath = "/out/a.txt",
                .taskId = "5",
                .msgId = 1,
                .extInfo = R"({"ownerId":"o1","fileTaskType":1})"};
    }
};

TEST_F(NearField, ThePagesSendReachesTheBusAndRunsToItsEnd)
{
    const Msg::KMsg msg = fileMsg(KMsgType::TempSpaceFile);
    store(msg);
    SoftBus::Protocol::DeviceInfo phone;
    phone.identifyInfo.deviceId = "phone";
    engine.invokeSendFileToNearfieldDevice("1", msg.filePath, phone.toQString());
    const BusRequest task = bus.next(Operations::SendFile);
    EXPECT_EQ(task.json()["inputPath"].toString(), msg.filePath);
    EXPECT_EQ(task.json()["operationTypes"].toInt(), 1);
    const QJsonObject request = task.json();
    const QJsonValue recipients = request["devices"]["devices"];
    EXPECT_EQ(recipients[0]["identify_info"]["device_id"], "phone");

    setChannelCount(1);
    tellSent(task, 3);
    for (const char* done : {"100", "101", "100", "150"})
        tellSent(task, 7, R"("outputFileSizeInByte":)" + QString(done));
    tellSent(task, 8);
    tellSent(task, 8);
    tellSent(task, 3);

    EXPECT_EQ(uploads.all(), jsonArray(QString(R"([
        {"status":5,"msgId":"1","type":3,"channel":"phone","taskId":"%1","fileSize":"200",
         "recipientDeviceId":"phone"},
        {"status":6,"msgId":"1","type":3,"channel":"phone","progress":"50"},
        {"status":6,"msgId":"1","type":3,"channel":"phone","progress":"75"},
        {"status":1,"msgId":"1","type":3,"channel":"phone","path":"/in/a.txt","fileSize":200,
         "fileId":"nf1"}])")
                                           .arg(task.replyTaskId)));
    const Msg::KMsg sent = stored();
    EXPECT_EQ(sent.type, KMsgType::NearFieldFile);
    EXPECT_EQ(sent.taskId.toLongLong(), task.replyTaskId);
    EXPECT_EQ(sent.recipientDeviceId, "phone");
    EXPECT_EQ(jsonObject(sent.extInfo)["ownerId"].toString(), "o1");
    EXPECT_FALSE(hasRecord());
}

TEST_F(NearField, AFailureIsReportedWithItsDirection)
{
    const BusRequest task = send(fileMsg(KMsgType::NearFieldFile));
    tellSent(task, 10, R"("detailErrorCode":41)");
    receive(3);
    receive(10, R"("clientId":77,"detailErrorCode":42)");

    EXPECT_EQ(uploads.last(),
              jsonObject(R"({"status":2,"msgId":"1","type":3,"channel":"phone","error":1})"));
    EXPECT_EQ(downloads.each("status"), jsonArray("[3,2]"));
    const auto events = host().usage.of("file_tranfer_error");
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0]["operation"] + ' ' + events[0]["error"], "4 41");
    EXPECT_EQ(events[1]["operation"] + ' ' + events[1]["error"], "5 42");
    EXPECT_EQ(storedMsgs().size(), 1) << "the failed receive is not listed";
}

TEST_F(NearField, AReceivedFileIsListedOnceAndOnlyWhenItIsWhole)
{
    receive(3);
    receive(7, R"("clientId":77,"outputFileSizeInByte":100)");
    EXPECT_TRUE(storedMsgs().isEmpty());
    EXPECT_EQ(announced.size(), 0);

    for (int repeat = 0; repeat < 2; ++repeat)
        receive(8, R"("clientId":77,"outputFilePath":"/out/b.txt")");

    const QList<Msg::KMsg> msgs = storedMsgs();
    ASSERT_EQ(msgs.size(), 1);
    // Numbered by the millisecond at which it came.
    const Msg::KMsg expected{.time = 1700000000,
                             .type = KMsgType::NearFieldFile,
                             .senderDeviceId = "phone",
                             .recipientDeviceId = "this-pc",
                             .fileName = "b.txt",
                             .fileSize = 200,
                             .filePath = "/out/b.txt",
                             .msgId = 17000000009990001,
                             .clientId = 77,
                             .multiClientId = 77};
    EXPECT_EQ(msgs.first(), expected);
    EXPECT_EQ(announced.all(), msgs);
    EXPECT_EQ(downloads.all(), jsonArray(R"([
        {"status":3,"msgId":"17000000009990001","type":3,"channel":"phone","taskId":"5",
         "path":"/out/a.txt"},
        {"status":4,"msgId":"17000000009990001","type":3,"channel":"phone","progress":"50",
         "path":"/out/a.txt"},
        {"status":1,"msgId":"17000000009990001","type":3,"channel":"phone",
         "path":"/out/b.txt"}])"));
}

TEST_F(NearField, AFileThatCameThroughTheCloudFirstIsDropped)
{
    store({.type = KMsgType::TempSpaceFile, .msgId = 1, .multiClientId = 77});
    receive(3);
    receive(8);

    EXPECT_EQ(downloads.each("status"), jsonArray("[3]"));
    EXPECT_EQ(storedMsgs().size(), 1);
}

TEST_F(NearField, AMessageThatOvertakesItsFileGetsTheFile)
{
    receive(3);
    store({.type = KMsgType::TempSpaceFile, .msgId = 1, .clientId = 77, .multiClientId = 77});
    receive(8);

    EXPECT_EQ(storedMsgs().size(), 1);
    EXPECT_EQ(stored().filePath, "/out/a.txt");
    EXPECT_TRUE(downloads.each("msgId").contains("1"));
    EXPECT_EQ(announced.size(), 0);
}

TEST_F(NearField, ANoticeWithoutIdsIsNotTakenForAnotherMessages)
{
    store({.type = KMsgType::TempSpaceFile,
           .filePath = "/photo.png",
           .msgId = 1,
           .extInfo = R"({"ownerId":"","picWidth":300})"});
    receive(3, R"("extraJson":"")");
    receive(8, R"("extraJson":"")");

    EXPECT_EQ(stored().filePath, "/photo.png");
    EXPECT_EQ(announced.size(), 1);
}

TEST_F(NearField, NoticesThatAreNotForUsChangeNothing)
{
    receive(8, R"("action":"other")");
    receive(9);
    EXPECT_TRUE(host().log.contains("find msgId error ownerId:o1 taskType:1 fileStatus:9"));

    host().cloud.signOut();
    receive(8);
    EXPECT_TRUE(host().log.contains("user no login ownerId:o1"));

    host().cloud.signIn("u1");
    manager.configure(2047, {{"relvane_nearfield_switch", false}});
    receive(8);
    EXPECT_TRUE(host().log.contains("nearfield switch is false"));

    EXPECT_EQ(downloads.size(), 0);
    EXPECT_EQ(announced.size(), 0);
}

struct NearFieldToast : NearField
{
    NearFieldToast() { host().plugins.paths["softbusfeature"] = "/softbusfeature"; }

    void receiveFromSendPanel(const QString& selectedDevice)
    {
        receive(8, QString(R"("msg":{"from":{"app_id":"app","user_id":"u1","device_id":"phone"},
            "to":{},"body":{"action":"relvane","version":1,"content":
            "{\"cmd\":\"push_dialog\",\"type\":3,\"send_source\":1,\"selected_deviceid\":[\"%1\"]}"}})")
                       .arg(selectedDevice));
    }

    static QJsonObject broadcast()
    {
        const KPushMsg pushed = host().push.messages.all().value(0);
        return jsonObject(pushed.params.value("broadcastFromSendMyDeviceMsg"));
    }
};

TEST_F(NearFieldToast, NamesTheReceivedFile)
{
    receive(8);
    EXPECT_TRUE(bus.next(Operations::ShowToast).body.contains("a.txt"));
}

TEST_F(NearFieldToast, ForAFileFromTheSendPanelKeepsWhatOpensIt)
{
    receiveFromSendPanel("this-pc");
    bus.next(Operations::ShowToast);
    EXPECT_EQ(host().push.messages.size(), 0);

    KRelvaneMgr::softbussNotice()->showSendMyDeviceToast();
    QJsonObject text = broadcast();
    const QByteArray data = QByteArray::fromBase64(text.take("data").toString().toLatin1());
    EXPECT_EQ(jsonObject(data)["body"].toString(), "/out/a.txt");
    EXPECT_EQ(text, jsonObject(R"({"fromAppId":"app","fromUserId":"u1","fromDeviceId":"phone",
                                   "msgId":"17000000009990001"})"));
}

TEST_F(NearFieldToast, IsLeftToTheSuitesOtherProcessWhenThatRuns)
{
    const zvort::os::NamedMutex otherProcess(zvort::flags::solvaInstance);
    receiveFromSendPanel("this-pc");

    EXPECT_EQ(broadcast()["fromDeviceId"].toString(), "phone");
    EXPECT_TRUE(bus.requestsOf(Operations::ShowToast).isEmpty());
}

TEST_F(NearFieldToast, HandsNothingOnForAFileMeantForAnotherDevice)
{
    const zvort::os::NamedMutex otherProcess(zvort::flags::solvaInstance);
    receiveFromSendPanel("tablet");

    EXPECT_EQ(announced.size(), 1);
    EXPECT_EQ(host().push.messages.size(), 0);
}

TEST_F(NearField, ASendThatTheBusStartedGetsAMessageAtOnce)
{
    receive(3, R"("taskType":0,"isSender":true)");

    const QList<Msg::KMsg> msgs = storedMsgs();
    ASSERT_EQ(msgs.size(), 1);
    EXPECT_EQ(msgs.first().senderDeviceId, "this-pc");
    EXPECT_EQ(msgs.first().recipientDeviceId, "phone");
    EXPECT_EQ(announced.size(), 1);
    EXPECT_EQ(uploads.each("status"), jsonArray("[5]"));
}

TEST_F(NearField, AStoredReceiveIsFoundByItsOwner)
{
    store(unfinishedReceive());
    receive(3);
    receive(8);

    EXPECT_EQ(downloads.each("msgId"), jsonArray(R"(["1","1"])"));
    EXPECT_GT(jsonObject(stored().extInfo)["recvTime"].toDouble(), 0);
    EXPECT_EQ(announced.size(), 0);
}

TEST_F(NearField, OnlyAReceiveWithAnOwnerCanBeRetried)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "extInfo is empty msgId:1"},
        {"nonsense", "load extInfo error msgId:1"},
        {R"({"ownerId":"o1","fileTaskType":2})", "taskType != Receive msgId:1 taskType:2"},
        {R"({"fileTaskType":1})", "ownerId is empty msgId:1"},
    };
    for (const auto& [extInfo, warning] : cases) {
        Msg::KMsg msg = unfinishedReceive();
        msg.extInfo = extInfo;
        store(msg);
        engine.invokeNearFieldRetryRecvFile("1");
        settle();
        EXPECT_TRUE(host().log.contains(warning)) << warning;
    }
    EXPECT_TRUE(bus.requestsOf(Operations::RecoverTask).isEmpty());

    store(unfinishedReceive());
    engine.invokeNearFieldRetryRecvFile("1");
    const BusRequest task = bus.next(Operations::RecoverTask);
    EXPECT_EQ(task.taskId, 5);
    tell(task, R"("taskType":1,"channel":"phone","detailTranslateStatus":6)");
    EXPECT_TRUE(host().log.contains("nearFieldRetryRecvFile: result error:0 success:1"));
    EXPECT_EQ(downloads.each("msgId"), jsonArray(R"(["1"])"));
}

TEST_F(NearField, ALoginGivesUpTheReceivesOfMoreThanADayAgo)
{
    const QString thisPc = R"(it's_100%\)";
    host().machine.deviceId = thisPc;
    const qint64 dayAgo = QDateTime::currentSecsSinceEpoch() - 86400;
    const struct
    {
        QString sender;
        MsgState state;
        qint64 recvTime;
    } cases[] = {
        {"phone", MsgState::DownloadFailed, dayAgo - 1},
        {"phone", MsgState::DownloadFailed, dayAgo + 600},
        {"phone", MsgState::DownloadFailed, 0},
        {"phone", MsgState::Downloaded, dayAgo - 1},
        {thisPc, MsgState::SendFailed, dayAgo - 1},
    };
    Msg::KMsg msg = unfinishedReceive();
    for (const auto& [sender, state, recvTime] : cases) {
        msg.senderDeviceId = sender;
        msg.state = state;
        msg.extInfo = QString(R"({"recvTime":%1})").arg(recvTime);
        store(msg);
        ++msg.msgId;
    }

    emit host().cloud.loginStatusChanged();
    settle();

    for (const Msg::KMsg& after : storedMsgs())
        EXPECT_EQ(after.filePath.isEmpty(), after.msgId == 1) << after.msgId;
    ASSERT_EQ(bus.requestsOf(Operations::CancelByOwnerId).size(), 1);
    EXPECT_EQ(bus.next(Operations::CancelByOwnerId).json(), jsonObject(R"({"ownerId":"5"})"));
}

TEST_F(NearField, ASendThatTheBusNoLongerHasSetsOutAnewToTheSameDevice)
{
    const Msg::KMsg msg = sendAgainToThePhone();
    const BusRequest resume = bus.next(Operations::RecoverTask);
    EXPECT_EQ(resume.taskId, 42);
    resume.fail(104);

    const QJsonObject anew = bus.next(Operations::SendFile).json();
    EXPECT_EQ(anew["inputPath"], msg.filePath);
    const QJsonArray recipients = anew["devices"]["devices"].toArray();
    ASSERT_EQ(recipients.size(), 1);
    EXPECT_EQ(recipients[0]["identify_info"]["device_id"], "phone");
    EXPECT_EQ(jsonObject(stored().extInfo), jsonObject(R"({"ownerId":"","fileTaskType":0,
        "recvTime":0,"picWidth":0,"picHeight":0,"oneDevice":true})"));
}

/// Cancelled, or deleted with its message.
struct NearFieldStop : NearField, testing::WithParamInterface<bool>
{
};
INSTANTIATE_TEST_SUITE_P(, NearFieldStop, testing::Bool(),
                         [](const auto& all) { return all.param ? "Delete" : "Cancel"; });

TEST_P(NearFieldStop, ASendAfreshAfterARefusedResumeIsStoppedUnderItsNewTask)
{
    sendAgainToThePhone();
    bus.next(Operations::RecoverTask).fail(104);
    const BusRequest anew = bus.next(Operations::SendFile);
    settle();

    if (GetParam())
        engine.invokeDeleteTransferTask("1");
    else
        engine.invokeCancelNearFieldTransfer("1");
    settle();
    const auto stopsOf = [this](qint64 taskId) {
        return std::ranges::count_if(bus.requestsOf(Operations::StopTask),
                                     [&](const BusRequest& stop) { return stop.taskId == taskId; });
    };
    EXPECT_EQ(stopsOf(anew.replyTaskId), 0);

    tellSent(anew, 3);
    EXPECT_EQ(stopsOf(anew.replyTaskId), 1);
}

} // namespace
