/*
 * Follows a file from the send panel's handler through the requests on the bus to the stored
 * message and the events that the page receives. A cloud file takes one request, SendMsg; a local
 * file is first uploaded with SendFile and then announced with SendMsgByTaskId. The tests play the
 * far side: they take a request with bus.next, feed it progress reports or a reply, and then look
 * at the outcome. Several close the panel in between, because a send belongs to the manager's side
 * and must end properly without its window, keeping the application alive until then.
 */
#include "sdk/app/named_flags.h"
#include "sdk/os/named_mutex.h"
#include "tests/records/wire_samples.h"
#include "tests/ui/panels/panel_fixture.h"

#include <QDir>
#include <QEventLoopLocker>
#include <QTimer>

using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr char resultEvent[] = "event.softbuss.sendMsg.result";
// The configuration item that holds sending_show_time, apart from the limits under featureConfig.
constexpr qint64 sendPanelConfig = 38488;

struct SendToMyDevice : PanelTest
{
    // Opens a new panel for each send and leaves earlier ones open. The fixed choice made here is
    // what expectChoice looks for, so the two must change together.
    QJsonObject send(const QVariantMap& params)
    {
        openSendPanel(params);
        return callSendHandler("sendSelectDevice", {{"selectDeviceId", QJsonArray{"phone", "pad"}},
                                                    {"scanFileId", "scan"},
                                                    {"triggerMethod", "click"}});
    }

    // Holds for both ways of sending: the body of SendMsg for a cloud file and that of the
    // announcement for a local one.
    static void expectChoice(const QJsonObject& body)
    {
        EXPECT_EQ(body["cmd"], "push_dialog");
        EXPECT_EQ(body["selected_deviceid"], (QJsonArray{"phone", "pad"}));
        EXPECT_EQ(body["send_source"], 1);
        EXPECT_GT(body["send_time"].toDouble(), 0);
        EXPECT_EQ(body["trigger_method"], "click");
        EXPECT_EQ(body["scanFileId"], "scan");
    }

    // After this `page` belongs to a closed panel, so a test uses it again only once another send
    // has replaced it.
    static void closePanels()
    {
        for (KSendMyDevicePanel* panel : windows<KSendMyDevicePanel>())
            panel->close();
        drainEvents();
        EXPECT_THAT(windows<KSendMyDevicePanel>(), IsEmpty());
    }

    /// Lets go of what the host holds while a window shows, as when the panel was its last, and
    /// turns the event loop with Qt's quit lock on: true when the application then quits.
    static bool quitsByItself(std::chrono::milliseconds within)
    {
        QApplication::setQuitOnLastWindowClosed(true);
        auto windows = std::make_unique<QEventLoopLocker>();
        // The lock is released from inside the running loop, since a quit asked for before the
        // loop starts would be lost. If a send holds a lock of its own, this release is not the
        // last one and the loop runs until the time is up.
        QTimer::singleShot(0, [&] { windows.reset(); });
        const bool quit = quitsWithin(within);
        // Switched off again so that windows closed later in the test do not end the application.
        QApplication::setQuitOnLastWindowClosed(false);
        return quit;
    }

    /// Sends from a panel and closes it: the application stays until `end` has ended the send.
    void expectHeldUntil(const QVariantMap& params, const std::function<void(QJsonValue)>& end)
    {
        const QJsonValue id = send(params)["msgId"];
        // The panels must be gone first, or a window could be what keeps the application and the
        // check would say nothing about the send.
        closePanels();
        // The short wait is spent in full whenever the test passes; the 20 seconds below are only
        // an upper bound.
        EXPECT_FALSE(quitsByItself(std::chrono::milliseconds(200)));
        end(id);
        EXPECT_TRUE(quitsByItself(std::chrono::seconds(20)));
    }

    /// A report of the temporary space on the upload of `file`.
    QString report(int status) const
    {
        // The tests use status 0 for a started upload, 4 for a finished one, -1 for a failure and
        // 3 for a cancel. Both values go into one arg call, so a percent sign in the file's path
        // is not taken for a placeholder. The task id 42 and the output path temp-id come back in
        // later requests.
        return QString(R"({"taskType":0,"source":"relvane","transferStatus":%1,"errorCode":0,
            "inputFileSizeInByte":5,"outputFileSizeInByte":5,"inputFilePath":"%2",
            "outputFilePath":"temp-id","channel":"temp","taskId":42})")
            .arg(QString::number(status), file);
    }

    // Five bytes long, which the size in the report, the replies and the size limit test rely on.
    const QString file = writeFile(host().path("a.bin"), "12345");
};

TEST_F(SendToMyDevice, ACloudFileGoesOutAtOnceAndAFailureIsToldAndStored)
{
    // Without a file name the send is refused before the main panel is created or a message id
    // given. A missing size is no obstacle, as later tests show.
    EXPECT_EQ(send({{"fileId", "f1"}}), (QJsonObject{{"result", false}}));
    EXPECT_FALSE(manager->isPanelCreated());

    // The size is given as text and comes back as the number 9.
    const QJsonObject reply = send({{"fileId", "f1"}, {"fileName", "a.doc"}, {"fileSize", "9"}});
    const QJsonValue id = reply["msgId"];
    EXPECT_EQ(
        reply,
        (QJsonObject{{"result", true}, {"msgId", id}, {"fileSize", 9}, {"fileType", "cloudfile"}}));
    EXPECT_FALSE(manager->panel()->isVisible());

    const BusRequest request = bus.next(Operations::SendMsg);
    const QJsonObject body = bodyOf(request.json());
    expectChoice(body);
    EXPECT_EQ(body["fid"], "f1");
    EXPECT_EQ(body["fname"], "a.doc");

    // The code of the cloud's answer reaches the page as the error, with result 2; a delivered
    // message has result 1.
    request.reply(R"({"client_id":0,"status_info":{"code":13,"msg":""}})");
    EXPECT_EQ(page->waitForEvent(resultEvent),
              (QJsonObject{{"msgId", id}, {"result", 2}, {"error", 13}}));
    EXPECT_EQ(stored(id).state, MsgState::SendFailed);
}

TEST_F(SendToMyDevice, ASendThatHasBegunOutlivesItsPanel)
{
    constexpr char delivered[] = R"({"client_id":77,"status_info":{"code":0,"msg":""}})";

    const QJsonValue cloudFile = send({{"fileId", "f1"}, {"fileName", "a.doc"}})["msgId"];
    const BusRequest message = bus.next(Operations::SendMsg);
    closePanels();
    message.reply(delivered);
    EXPECT_TRUE(waitUntil([&] { return stored(cloudFile).state == MsgState::Sent; }));

    const QJsonValue localFile = send({{"filePath", file}})["msgId"];
    const BusRequest upload = bus.next(Operations::SendFile);
    // The upload has to be under way before the panel closes, as the test is about sends that have
    // begun.
    upload.progress(report(0));
    closePanels();
    upload.progress(report(4));
    const BusRequest announcement = bus.next(Operations::SendMsgByTaskId);
    // The announcement wraps the message in a request member, one level deeper than SendMsg does.
    expectChoice(bodyOf(announcement.json()["request"]));
    announcement.reply(delivered);
    EXPECT_TRUE(waitUntil([&] { return stored(localFile).state == MsgState::Sent; }));
}

TEST_F(SendToMyDevice, ASendOfAClosedPanelKeepsTheApplicationUntilItHasEndedInAnyWay)
{
    constexpr char delivered[] = R"({"client_id":77,"status_info":{"code":0,"msg":""}})";
    const QVariantMap cloudFile{{"fileId", "f1"}, {"fileName", "a.doc"}};
    const QVariantMap localFile{{"filePath", file}};

    expectHeldUntil(cloudFile, [&](const QJsonValue&) {
        bus.next(Operations::SendMsg)
            .reply(R"({"client_id":0,"status_info":{"code":13,"msg":""}})");
    });
    // The upload fails, or is cancelled.
    for (const int status : {-1, 3}) {
        SCOPED_TRACE(status);
        expectHeldUntil(localFile, [&](const QJsonValue&) {
            const BusRequest upload = bus.next(Operations::SendFile);
            upload.progress(report(0));
            upload.progress(report(status));
        });
    }
    expectHeldUntil(localFile, [&](const QJsonValue&) {
        const BusRequest upload = bus.next(Operations::SendFile);
        upload.progress(report(0));
        upload.progress(report(4));
        const BusRequest announcement = bus.next(Operations::SendMsgByTaskId);
        // The finished upload alone must not release the application: quitting here would lose the
        // announcement, and the other devices would never hear of the file.
        EXPECT_FALSE(quitsByItself(std::chrono::milliseconds(200))) << "not yet announced";
        announcement.reply(delivered);
    });
    // As the main page deletes the message, or clears all.
    expectHeldUntil(localFile, [&](const QJsonValue& id) {
        bus.next(Operations::SendFile).progress(report(0));
        KRelvaneMgr::transferTask()->invokeDeleteTransferTask(id.toString());
    });
    expectHeldUntil(localFile, [&](const QJsonValue&) {
        bus.next(Operations::SendFile).progress(report(0));
        KRelvaneMgr::transferTask()->invokeClearAllMsg();
    });
}

TEST_F(SendToMyDevice, ALocalFileIsAnnouncedEvenIfItIsUploadedBeforeTheMainPanelWasEverOpened)
{
    // The far side answers on the engine's thread, which does not wait for this one.
    bus.handle(Operations::SendFile, [this](const BusRequest& upload) {
        // The main panel must exist by the time the upload goes out, because the reports follow at
        // once from another thread.
        EXPECT_TRUE(manager->isPanelCreated());
        upload.progress(report(0));
        upload.progress(report(4));
    });
    // The size of 999 given by the host is ignored; the reply carries the 5 bytes found on disk.
    const QJsonObject reply = send({{"filePath", file}, {"fileSize", 999}});
    const QJsonValue id = reply["msgId"];
    EXPECT_EQ(
        reply,
        (QJsonObject{{"result", true}, {"msgId", id}, {"fileSize", 5}, {"fileType", "localfile"}}));

    const BusRequest request = bus.next(Operations::SendMsgByTaskId);
    const QJsonObject body = bodyOf(request.json()["request"]);
    expectChoice(body);
    EXPECT_EQ(body["fid"], "temp-id");

    request.reply(R"({"client_id":77,"status_info":{"code":0,"msg":""}})");
    // Waiting for the result first means that the upload events are already in, so the lists below
    // can be checked for exactly one entry each.
    EXPECT_EQ(page->waitForEvent(resultEvent)["result"], 1);
    for (const char* event : {"event.softbuss.upload.start", "event.softbuss.upload.finish"})
        EXPECT_THAT(page->eventsOf(event), ElementsAre(QJsonObject{{"msgId", id}})) << event;
    EXPECT_EQ(stored(id).state, MsgState::Sent);
}

TEST_F(SendToMyDevice, AnUploadCanBeCancelled)
{
    const QJsonValue id = send({{"filePath", file}})["msgId"];
    bus.next(Operations::SendFile).progress(report(0));
    // The task id is learned from the first report. Once the start event has arrived it is known,
    // and the cancel can name task 42.
    page->waitForEvent("event.softbuss.upload.start");

    EXPECT_EQ(callSendHandler("cancelSend", {{"msgId", id}})["result"], true);
    EXPECT_EQ(bus.next(Operations::StopTask).taskId, 42);
}

TEST_F(SendToMyDevice, ACloudFileSendEndsOnCancelUnlessTheCloudHadTakenIt)
{
    const QJsonValue id = send({{"fileId", "f1"}, {"fileName", "a.doc"}})["msgId"];
    const BusRequest message = bus.next(Operations::SendMsg);

    // The request is already out and cannot be called back, so the cancel only marks the message
    // as failed. If the cloud then reports success, that answer wins and the state becomes Sent.
    EXPECT_EQ(callSendHandler("cancelSend", {{"msgId", id}})["result"], true);
    EXPECT_EQ(page->waitForEvent("event.softbuss.upload.cancel"), (QJsonObject{{"msgId", id}}));
    EXPECT_EQ(stored(id).state, MsgState::SendFailed);

    message.reply(R"({"client_id":77,"status_info":{"code":0,"msg":""}})");
    EXPECT_TRUE(waitUntil([&] { return stored(id).state == MsgState::Sent; }));
}

TEST_F(SendToMyDevice, ItsPageShowsACancelledCloudFileAsSentOnceTheCloudSaysItHadTakenIt)
{
    installPages();
    // Long enough for the test to read the panel before it closes.
    manager.configure(sendPanelConfig, {{"sending_show_time", 600'000}});
    // The device list has to be ready before the panel opens, because the page's send button is
    // pressed only once it is enabled.
    bus.answer(Operations::GetDeviceList,
               R"({"code":0,"msg":"","data":{"devices":[)" + Samples::device + "]}}");
    const auto panel = openSendPanel({{"fileId", "f1"}, {"fileName", "a.doc"}, {"fileSize", 9}});
    const auto press = [&](const char* button) {
        // Waiting for an enabled button matters, as a click on a disabled one does nothing. A
        // failed wait leaves only this lambda, and the test goes on.
        const QString found = QString("document.querySelector('footer .%1:enabled')").arg(button);
        ASSERT_TRUE(waitForPage(panel, found)) << button;
        evaluate(panel, found + ".click()");
    };

    press("primary");
    const BusRequest message = bus.next(Operations::SendMsg);
    press("secondary");
    ASSERT_TRUE(
        waitForPage(panel, "document.querySelector('.send-status').textContent === 'Cancelled.'"));
    // The FakePage hears the panel's events as well, which gives the test the id of a send that
    // the web page started.
    const QJsonValue id = page->waitForEvent("event.softbuss.upload.cancel")["msgId"];

    message.reply(R"({"client_id":77,"status_info":{"code":0,"msg":""}})");
    EXPECT_TRUE(waitForPage(panel, "document.body.dataset.phase === 'sent'"));
    EXPECT_EQ(evaluate(panel, "document.querySelector('.send-status').textContent"), "Sent");
    // Buttons without text are named by their title. Only closing and opening the main window may
    // remain, so the user cannot send or cancel again.
    EXPECT_EQ(evaluate(panel, "[...document.querySelectorAll('button:enabled')]"
                              ".map(button => button.textContent || button.title).join()"),
              "Close,Open Relvane");
    EXPECT_TRUE(waitUntil([&] { return stored(id).state == MsgState::Sent; }));
}

TEST_F(SendToMyDevice, ALocalFileThatCannotGoIsRefusedWithItsReason)
{
    // A stored type of Invalid means that the refusal left no message behind. Only the offline
    // refusal keeps one.
    const auto expectRefusal = [&](const QString& path, int error, KMsgType storedAs) {
        const QJsonObject reply = send({{"filePath", path}});
        EXPECT_EQ(reply["result"], false) << error;
        EXPECT_EQ(reply["error"], error);
        EXPECT_EQ(stored(reply["msgId"]).type, storedAs) << error;
    };

    QDir().mkpath(host().path("folder"));
    expectRefusal(host().path("folder"), 5, KMsgType::Invalid);
    expectRefusal(host().path("missing"), 3, KMsgType::Invalid);
    const zvort::os::NamedMutex offline(zvort::flags::networkOffline);
    expectRefusal(file, 2, KMsgType::TempSpaceFile);
    // The offline mutex is still held, yet the error is 1 and not 2, so the size is checked before
    // the network. A file of exactly 5 bytes is already too large for a limit of 5.
    manager.configure(featureConfig, {{"relvane_size_limit", 5}});
    expectRefusal(file, 1, KMsgType::Invalid);
    EXPECT_THAT(bus.requestsOf(Operations::SendFile), IsEmpty());
}

} // namespace
