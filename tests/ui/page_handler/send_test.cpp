/*
 * Follows a message from the page's send call through the store and the bus to the event that
 * reports the outcome. A test makes the call, checks the immediate reply, takes the request off
 * the fake bus, and may answer it to see the stored state change. The immediate reply only says
 * whether sending has started; success or failure of the transfer to the cloud comes later as an
 * event. Covered are text, local files, cloud files and files sent directly to one device, each
 * with its refusals. Requests are taken from the bus in order, so a helper that sends also has to
 * take its own request.
 */
#include "tests/ui/page_handler/handler_fixture.h"

#include "records/bus_device.h"
#include "ui/main_panel/msg_json.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>

using namespace Testing;

namespace {

constexpr char sendResult[] = "event.softbuss.sendMsg.result";

struct PageSend : HandlerTest
{
    // With an empty msgId the handler creates a message and returns its number. A given number is
    // kept, even when nothing is stored under it yet.
    QJsonObject sendFile(const QString& path, const QString& msgId = {})
    {
        return call("sendMsg", {{"type", "file"}, {"path", path}, {"msgId", msgId}});
    }

    // The fileId here differs from the one in the store, which shows which of the two is used.
    QJsonObject resendCloudFile(const QString& msgId)
    {
        return call("sendMsg", {{"type", "file"}, {"fileId", "f1"}, {"msgId", msgId}});
    }
};

} // namespace

TEST_F(PageSend, TextIsStoredSentAndThenMarkedSent)
{
    const QJsonObject reply = call("sendMsg", {{"type", "text"}, {"text", "it's 100% \"fine\""}});
    // The handler picks the number, so the test takes it from the reply and checks the rest around
    // it.
    const QJsonValue id = reply["msgId"];
    EXPECT_EQ(reply, (QJsonObject{{"result", true}, {"msgId", id}}));
    EXPECT_EQ(stored(id).state, MsgState::Sending);
    EXPECT_EQ(stored(id).text, "it's 100% \"fine\"");
    EXPECT_EQ(stored(id).senderDeviceId, "this-pc");

    const BusRequest request = bus.next(Operations::SendMsg);
    const QJsonObject body = bodyOf(request.json());
    EXPECT_EQ(body["cmd"], "push_dialog");
    EXPECT_EQ(body["type"], 0);
    EXPECT_EQ(body["body"], "it's 100% \"fine\"");

    // The acknowledgement carries the cloud's own id, 77, which replaces the clientId stored when
    // sending began.
    request.reply(ack(0, 77));
    EXPECT_EQ(page.waitForEvent(sendResult),
              (QJsonObject{{"msgId", id}, {"result", 1}, {"error", 0}}));
    EXPECT_EQ(stored(id).state, MsgState::Sent);
    EXPECT_EQ(stored(id).clientId, 77u);
    // The log may give the length, 16 characters with the quotes, but none of the words.
    EXPECT_TRUE(host().log.contains("text length:16"));
    EXPECT_FALSE(host().log.contains("fine"));
}

TEST_F(PageSend, TextIsSentAgainUnderTheCloudIdThatItIsStoredWith)
{
    const QJsonValue id = call("sendMsg", {{"type", "text"}, {"text", "code 4711"}})["msgId"];
    // The id is stored before the send is answered. Below 2^53 it passes through a JSON number
    // unchanged.
    const qint64 cloudId = qint64(stored(id).clientId);
    const BusRequest first = bus.next(Operations::SendMsg);
    EXPECT_GT(cloudId, 0);
    EXPECT_LT(cloudId, qint64(1) << 53);
    EXPECT_EQ(first.taskId, cloudId);
    first.fail(0x1000000);
    EXPECT_EQ(page.waitForEvent(sendResult)["result"], 2);

    // Sending again under the same msgId reuses the stored cloud id as the task id, even though
    // the first attempt failed.
    call("sendMsg", {{"type", "text"}, {"text", "code 4711"}, {"msgId", id}});
    EXPECT_EQ(bus.next(Operations::SendMsg).taskId, cloudId);

    // The same text as a new message is a message of its own.
    const QJsonValue other = call("sendMsg", {{"type", "text"}, {"text", "code 4711"}})["msgId"];
    // The id therefore cannot be derived from the text alone.
    EXPECT_NE(bus.next(Operations::SendMsg).taskId, cloudId);
    EXPECT_NE(stored(other).clientId, stored(id).clientId);
}

TEST_F(PageSend, OwnMessagesAreNumberedByTheirMillisecond)
{
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const QJsonValue text = call("sendMsg", {{"type", "text"}, {"text", "a"}})["msgId"];
    const QJsonValue file = sendFile(writeFile(host().path("b.txt"), "b"))["msgId"];
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    for (const QJsonValue& id : {text, file}) {
        // A number is the millisecond followed by four more digits: 17983000000000001 / 10'000
        // gives 1798300000000 ms. Dividing by 10'000'000 gives the seconds kept as the message's
        // time.
        const qint64 milliseconds = id.toString().toLongLong() / 10'000;
        EXPECT_GE(milliseconds, before);
        EXPECT_LE(milliseconds, after);
    }
    EXPECT_EQ(stored(text).time, text.toString().toLongLong() / 10'000'000);
}

TEST_F(PageSend, FailureOfTheCallOutranksThatOfTheAcknowledgement)
{
    store({.type = KMsgType::Text, .state = MsgState::Sending, .msgId = 5});
    // The last argument is 0 here, so the page gets the 7. In the next call it is 3, and that is
    // reported instead.
    handler->onRelvaneOnlineMsgReply("5", KRelvane::KSendResult::Failure, 7, 0, 0);
    handler->onRelvaneOnlineMsgReply("5", KRelvane::KSendResult::Failure, 7, 0, 3);

    // The second argument picks the first or second event of this name, so both reports are
    // checked in order.
    EXPECT_EQ(page.waitForEvent(sendResult, 1), json(R"({"msgId":"5","result":2,"error":7})"));
    EXPECT_EQ(page.waitForEvent(sendResult, 2)["error"], 3);
    EXPECT_EQ(stored(5).state, MsgState::SendFailed);
}

TEST_F(PageSend, TextWrittenOfflineIsKeptAndLaterSentUnderItsId)
{
    QJsonValue id;
    {
        // The inner scope ends the offline state. The message is stored in spite of the false
        // result, and error 2 tells the page that the network was the reason.
        const Offline offline;
        const QJsonObject reply = call("sendMsg", {{"type", "text"}, {"text", "first"}});
        id = reply["msgId"];
        EXPECT_EQ(reply, (QJsonObject{{"result", false}, {"msgId", id}, {"error", 2}}));
        EXPECT_EQ(call("network"), json(R"({"result":0})"));
    }
    EXPECT_EQ(call("network"), json(R"({"result":1})"));
    EXPECT_EQ(call("sendMsg", {{"type", "text"}, {"text", "again"}, {"msgId", id}}),
              (QJsonObject{{"result", true}, {"msgId", id}}));

    EXPECT_EQ(bodyOf(bus.next(Operations::SendMsg).json())["body"], "again");
    // The second call's text goes out, while the row keeps the text it was created with.
    EXPECT_EQ(stored(id).text, "first");
}

TEST_F(PageSend, UnknownTypeIsRefused)
{
    EXPECT_EQ(call("sendMsg", {{"type", "folder"}, {"text", "x"}}), no);
    EXPECT_EQ(call("sendMsg"), no);
}

TEST_F(PageSend, OnlyOfficeFilesGoToTheCloudDiskAndOnlyWhileTheUserWantsThat)
{
    // Writes five bytes, sends them and takes the request off the bus, so that the next call finds
    // its own request first. Returns the type under which the file was stored.
    const auto typeOfSent = [this](const QString& name) {
        const QJsonObject reply = sendFile(writeFile(host().path(name), "12345"));
        EXPECT_EQ(reply["result"], true);
        EXPECT_EQ(reply["fileSize"], 5);
        EXPECT_EQ(bus.next(Operations::SendFile).json()["inputPath"], host().path(name));
        EXPECT_EQ(stored(reply["msgId"]).fileName, name);
        return stored(reply["msgId"]).type;
    };

    EXPECT_EQ(typeOfSent("a.docx"), KMsgType::CloudFile);
    EXPECT_EQ(typeOfSent("a.zip"), KMsgType::TempSpaceFile);
    // With the switch off, an office file is treated like the zip.
    call("setLocalFileUploadCloudSwitch", {{"open", false}});
    EXPECT_EQ(call("getLocalFileUploadCloudSwitch"), no);
    EXPECT_EQ(typeOfSent("b.docx"), KMsgType::TempSpaceFile);
}

TEST_F(PageSend, FileAtTheLimitGoesByNearFieldOnlyOrNotAtAll)
{
    const QString path = writeFile(host().path("big.zip"), "1234");
    // Without a configured value the limit is 500 MiB, 500 * 1024 * 1024 bytes.
    EXPECT_EQ(call("getQvdFileSizeLimit")["result"], 524288000);

    manager.configure(featureConfig, {{"relvane_size_limit", 4}});
    // Four bytes at a limit of four already count as too large. The send still starts, but error 1
    // comes along with the true result and the request allows near field alone.
    EXPECT_EQ(sendFile(path, "9"), json(R"({"result":true,"error":1,"msgId":"9","fileSize":4})"));
    EXPECT_EQ(bus.next(Operations::SendFile).json()["operationTypes"], 1);

    // With near field off as well, no way is left for the file, so error 1 now comes with a false
    // result.
    manager.configure(featureConfig,
                      {{"relvane_size_limit", 4}, {"relvane_nearfield_switch", false}});
    EXPECT_EQ(call("isNearfieldEnable"), no);
    EXPECT_EQ(sendFile(path), json(R"({"result":false,"error":1})"));
    // One byte below the limit the file goes out without an error.
    QFile::resize(path, 3);
    EXPECT_EQ(sendFile(path, "10"), json(R"({"result":true,"msgId":"10","fileSize":3})"));
}

TEST_F(PageSend, FileIsKeptWhileOfflineAndMarkedOnceItIsMissing)
{
    const QString path = host().path("gone.zip");
    {
        const Offline offline;
        // The network is checked before the file: offline, the missing file gives error 2 and the
        // message stays in Sending. Once online, the same call gives error 3 and marks the
        // message.
        EXPECT_EQ(sendFile(path, "9"),
                  json(R"({"result":false,"error":2,"msgId":"9","fileSize":0})"));
        EXPECT_EQ(stored(9).state, MsgState::Sending);
    }
    EXPECT_EQ(sendFile(path, "9"), json(R"({"result":false,"error":3,"msgId":"9","fileSize":0})"));
    EXPECT_EQ(stored(9).state, MsgState::LocalFileMissing);
}

TEST_F(PageSend, NewCloudFileKeepsItsFullSize)
{
    // 3 GiB is 3221225472, more than a signed 32-bit integer holds. A cut at any step from the
    // page to the bus or the store would show.
    const qint64 size = 3LL << 30;
    EXPECT_EQ(call("sendCloudFile", {{"fileId", "f1"}, {"fileName", "a.doc"}, {"fileSize", size}}),
              yes);

    const BusRequest request = bus.next(Operations::SendMsg);
    EXPECT_EQ(bodyOf(request.json())["fsize"], size);
    EXPECT_EQ(bodyOf(request.json())["fid"], "f1");
    request.reply(ack(0));

    // The reply was a bare yes, so the event is where the new message's number comes from.
    const KMsg msg = stored(page.waitForEvent(sendResult)["msgId"]);
    EXPECT_EQ(msg.type, KMsgType::CloudFile);
    EXPECT_EQ(msg.fileSize, size);
    EXPECT_EQ(msg.state, MsgState::Sent);
}

TEST_F(PageSend, CloudFileIsSentAgainFromWhatIsStored)
{
    store({.type = KMsgType::CloudFile, .fileId = "stored", .fileName = "a.doc", .msgId = 5});

    EXPECT_EQ(resendCloudFile("5"), yes);
    // The stored fileId wins over the "f1" that the page passed.
    EXPECT_EQ(bodyOf(bus.next(Operations::SendMsg).json())["fid"], "stored");

    // Nothing is stored under 6, yet the call is accepted, since the failure shows up afterwards
    // and reaches the page as an event.
    EXPECT_EQ(resendCloudFile("6"), yes);
    EXPECT_EQ(page.waitForEvent(sendResult), json(R"({"msgId":"6","result":2,"error":0})"));

    const Offline offline;
    EXPECT_EQ(resendCloudFile("5"), json(R"({"result":false,"error":2})"));
}

TEST_F(PageSend, ResendThatTheStoreDoesNotTakeIsNotReportedAsStarted)
{
    // With nobody signed in the store refuses the task, and the reply has to say so at once.
    host().cloud.signOut();
    EXPECT_EQ(resendCloudFile("5"), no);
}

TEST_F(PageSend, NearFieldSendOfANewFileIsStoredAndGoesToTheOneDevice)
{
    const QString path = writeFile(host().path("a.zip"), "xyz");
    const QJsonObject reply =
        call("sendNearFieldMsg", {{"path", path}, {"recipientDeviceId", "laptop"}});
    const QJsonValue id = reply["msgId"];
    EXPECT_EQ(reply, (QJsonObject{{"result", true}, {"msgId", id}, {"fileSize", 3}}));
    EXPECT_EQ(stored(id).type, KMsgType::NearFieldFile);
    EXPECT_EQ(stored(id).state, MsgState::Sending);
    EXPECT_EQ(stored(id).recipientDeviceId, "laptop");
    EXPECT_EQ(stored(id).filePath, path);

    const QJsonObject request = bus.next(Operations::SendFile).json();
    EXPECT_EQ(request["inputPath"], path);
    // The same value as for a file at the size limit, which goes by near field only.
    EXPECT_EQ(request["operationTypes"], 1);
    const QJsonArray devices = request["devices"]["devices"].toArray();
    // The assertion stops the test here, because the next line reads the first entry.
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices[0]["identify_info"]["device_id"], "laptop");
}

TEST_F(PageSend, OnlyAFileForOneDeviceIsMarkedSoAndKeepsTheMarkThroughItsTransfer)
{
    const QString path = writeFile(host().path("a.zip"), "xyz");
    // Both sends use the same file. Taking each request right after its call keeps it paired with
    // the right message.
    const QJsonValue one =
        call("sendNearFieldMsg", {{"path", path}, {"recipientDeviceId", "laptop"}})["msgId"];
    const BusRequest direct = bus.next(Operations::SendFile);
    const QJsonValue all = sendFile(path)["msgId"];
    const BusRequest everywhere = bus.next(Operations::SendFile);

    // Both start directly on the laptop, and both stores then name it as the recipient.
    const QString started = R"({"taskId":%1,"source":"relvane","taskType":0,"transferStatus":2,
        "errorCode":0,"channel":"laptop","isSender":true,"inputFilePath":"%2",
        "outputFilePath":"","inputFileSizeInByte":3,"outputFileSizeInByte":0,
        "extraJson":"{\"ownerId\":\"o%1\"}","detailTranslateStatus":3})";
    // What the page is given of it.
    const auto extInfo = [this](const QJsonValue& id) {
        return msgToPageJson(stored(id))["extInfo"].toObject();
    };
    for (const BusRequest* task : {&direct, &everywhere}) {
        task->progress(started.arg(QString::number(task->replyTaskId), path));
        const QJsonValue id = task == &direct ? one : all;
        // The ownerId proves that the progress report has reached the store. Checked any earlier,
        // the type and the mark could still be those from before the transfer.
        ASSERT_TRUE(waitUntil([&] {
            return extInfo(id)["ownerId"] == QString("o%1").arg(task->replyTaskId);
        })) << qPrintable(stored(id).extInfo);
    }
    EXPECT_EQ(stored(one).type, KMsgType::NearFieldFile);
    // The type no longer tells the two apart once the transfer runs directly, which is why the
    // mark is needed.
    EXPECT_EQ(stored(all).type, KMsgType::NearFieldFile);
    EXPECT_EQ(extInfo(one)["oneDevice"], true);
    // The mark is left out altogether, not stored as false.
    EXPECT_FALSE(extInfo(all).contains("oneDevice")) << qPrintable(stored(all).extInfo);

    // Each later write of the extra information rewrites it whole.
    call("updateMsgData", {{"msgId", one}, {"extInfo", json(R"({"ownerId":"","recvTime":5})")}});
    ASSERT_TRUE(waitUntil([&] { return extInfo(one)["recvTime"] == 5; }))
        << qPrintable(stored(one).extInfo);
    EXPECT_EQ(extInfo(one)["oneDevice"], true);
}

TEST_F(PageSend, NearFieldSendIsRefusedWithoutADeviceOrAFile)
{
    const QString path = writeFile(host().path("a.zip"), "x");
    EXPECT_EQ(call("sendNearFieldMsg", {{"path", path}}), json(R"({"result":false})"));
    EXPECT_EQ(call("sendNearFieldMsg",
                   {{"path", host().path("gone.zip")}, {"recipientDeviceId", "laptop"}}),
              json(R"({"result":false,"error":3})"));
    EXPECT_EQ(
        call("sendNearFieldMsg", {{"msgId", "5"}, {"path", path}, {"recipientDeviceId", "laptop"}}),
        json(R"({"result":true,"msgId":"5"})"));
    // The first request on the bus names the existing file, so the refused send of gone.zip put
    // none there.
    EXPECT_EQ(bus.next(Operations::SendFile).json()["inputPath"], path);
}

// A file for one device goes only directly, so it would be stored and never set out.
TEST_F(PageSend, NearFieldSendIsRefusedWhileNearFieldIsSwitchedOff)
{
    const QString path = writeFile(host().path("a.zip"), "x");
    manager.configure(featureConfig, {{"relvane_nearfield_switch", false}});
    // An empty id stands for a new file and "5" for a repeated one, and both are refused with
    // error 4.
    for (const char* msgId : {"", "5"}) {
        SCOPED_TRACE(msgId);
        EXPECT_EQ(call("sendNearFieldMsg",
                       {{"msgId", msgId}, {"path", path}, {"recipientDeviceId", "laptop"}}),
                  json(R"({"result":false,"error":4})"));
    }
    // Work already posted has to finish first, or a request still on its way would go unnoticed.
    manager.settle();
    EXPECT_TRUE(bus.requestsOf(Operations::SendFile).isEmpty());
}

TEST_F(PageSend, DeviceQuerySendsOnlyWhenItFindsExactlyOne)
{
    // Plays the answer to a device query with the given number of devices. The path is named after
    // that number, so the request on the bus tells which answer caused it.
    const auto found = [this](int count) {
        SoftBus::Protocol::DeviceInfoList list;
        list.devices = QVector<SoftBus::Protocol::DeviceInfo>(count).toList();
        for (SoftBus::Protocol::DeviceInfo& device : list.devices)
            device.identifyInfo.deviceId = "laptop";
        handler->onQueryNearFieldDevice("5", 0, host().path(QString::number(count)), 0, {},
                                        list.toQString());
    };
    found(2);
    found(1);
    // A reply that cannot be parsed counts as no device and is reported to the page as 0.
    handler->onQueryNearFieldDevice("5", 0, {}, 0, {}, "{broken");

    // The answer with two devices came first, yet the first request is for "1". Finding exactly
    // one sends the file and raises no count event.
    EXPECT_EQ(bus.next(Operations::SendFile).json()["inputPath"], host().path("1"));
    EXPECT_EQ(page.eventsOf("event.softbuss.nearfield.count"),
              (QList{json(R"({"msgId":"5","count":2})"), json(R"({"msgId":"5","count":0})")}));
}
