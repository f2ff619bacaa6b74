/*
 * Checks the events that the main panel sends to its page and the form that messages take on the
 * way. Messages get there from a page call, from a bus notice or directly through the panel's
 * event methods, and the tests read them back from the recorded page events. Some events also
 * depend on the surroundings: a toast appears only while the panel is not active, and results of
 * file dialogs are dropped until the page is ready.
 */
#include "sdk/runtime/json_helper.h"
#include "tests/ui/panels/panel_fixture.h"

using namespace Testing;
using JsonHelper::convertStringToQJson;
using KRelvane::Msg::KMsg;
using testing::ElementsAre;

namespace {

using MainPanelEvents = PanelTest;

TEST_F(MainPanelEvents, ShowTheCloudFileThatThePageSent)
{
    createMainPanel();
    page->call("relvane", "sendCloudFile", {{"fileId", "f"}, {"fileName", "a.doc"}});

    const QJsonObject shown = page->waitForEvent("event.softbuss.recv.msg");
    EXPECT_EQ(shown["source"], "6");
    // The event carries only the id that was created for the message; looking it up shows that the
    // file was stored and not merely displayed.
    EXPECT_EQ(stored(shown["msgId"]).fileName, "a.doc");
}

TEST_F(MainPanelEvents, ShowAFileFromNearbyWithAToastOnlyWhileTheUserLooksElsewhere)
{
    host().plugins.paths["softbusfeature"] = "/softbusfeature";
    KRelvanePanelWidget* panel = createMainPanel();
    pageReady();
    // The number serves as task id and as part of the file name, and is passed on when waiting for
    // the events. It therefore has to differ between calls and follow the order in which the files
    // arrive.
    const auto receive = [this](int number) -> QJsonValue {
        bus.notify(Operations::TaskStatusNotice,
                   QString(R"({"taskId":%1,"clientId":%1,"source":"relvane","action":"relvane",
                       "taskType":1,"transferStatus":4,"errorCode":0,"channel":"phone",
                       "inputFilePath":"","outputFilePath":"/d/file%1.txt","time":1700000000000,
                       "inputFileSizeInByte":2,"outputFileSizeInByte":2,
                       "detailTranslateStatus":8})")
                       .arg(number));
        page->waitForEvent("event.softbuss.download.finish", number);
        return page->waitForEvent("event.softbuss.recv.msg", number)["msgId"];
    };

    panel->showPanel(true, "test");
    ASSERT_TRUE(waitUntil([&] { return manager->isPanelActive(); }));
    const QJsonValue seen = receive(1);
    // The log line marks the point where the decision against a toast was made. Going on earlier
    // could let the window below change the outcome for the first file.
    ASSERT_TRUE(waitUntil(
        [&] { return host().log.contains("relvane panel active msg:" + seen.toString()); }));
    EXPECT_EQ(stored(seen).state, MsgState::Downloaded);

    // Another window takes the activation away, while the panel itself remains open.
    QWidget elsewhere;
    elsewhere.show();
    ASSERT_TRUE(waitUntil([&] { return !manager->isPanelActive(); }));
    receive(2);
    // The first toast on the bus already names the second file, which proves that the first file
    // caused none.
    const QString firstToast = bus.next(Operations::ShowToast).body;
    EXPECT_TRUE(firstToast.contains("file2.txt")) << qPrintable(firstToast);
}

TEST_F(MainPanelEvents, CarryMessagesInThePagesForm)
{
    const KMsg msg{.time = 1700000000,
                   .type = KMsgType::CloudFile,
                   .state = MsgState::Sent,
                   .text = "t",
                   .senderDeviceId = "from",
                   .senderDeviceName = "Phone",
                   .recipientDeviceId = "to",
                   .fileId = "f",
                   .fileName = "a.doc",
                   .fileSize = 5'000'000'000,
                   .filePath = "/a.doc",
                   .taskId = "not for the page",
                   .msgId = 9'007'199'254'740'993,
                   .thumbnailPath = "/t.png",
                   .cloudPath = "c",
                   .extInfo = R"({"k":1})",
                   .recvReport = true,
                   .source = "7",
                   .funcSource = FuncSource::SendToMyDevice,
                   .sequenceId = 12};
    // The second message has details that are not valid JSON and leaves all its other fields at
    // their defaults.
    createMainPanel()->eventQueryMsg({msg, {.extInfo = "broken"}});

    const QJsonArray msgs = page->waitForEvent("event.softbuss.query.msg")["msgs"].toArray();
    // The id is 2^53 + 1, which a JSON number held as a double cannot represent, so it travels as
    // text. The size is small enough to stay a number. The whole object is compared, so the task
    // id, which is absent here, must not reach the page.
    EXPECT_EQ(msgs[0], convertStringToQJson(R"({"msgId":"9007199254740993","type":1,
        "time":1700000000,"state":6,"fileId":"f","fileSize":5000000000,"fileName":"a.doc",
        "text":"t","path":"/a.doc","senderDeviceId":"from","senderDeviceName":"Phone",
        "recipientDeviceId":"to","thumbnail":false,"thumbnailPath":"/t.png","cloudPath":"c",
        "extInfo":{"k":1},"recvReport":true,"source":"7","seqId":12,"funcSource":"1"})"));
    // Details that cannot be parsed become an empty object, so the page can still read the field
    // as one.
    EXPECT_EQ(msgs[1]["extInfo"], QJsonObject());
}

TEST_F(MainPanelEvents, FlagOnlyPicturesInTheTemporarySpaceForAThumbnail)
{
    const std::tuple<KMsgType, QString, bool> cases[] = {
        {KMsgType::TempSpaceFile, "a.JPG", true},
        {KMsgType::TempSpaceFile, "a.txt", false},
        {KMsgType::CloudFile, "a.JPG", false},
    };
    const KRelvanePanelWidget* panel = createMainPanel();
    for (const auto& [type, name, flag] : cases) {
        // The flag starts with the opposite of the expected value, so the check holds only if
        // eventRecvMsg really sets it. It does so on the caller's message too, which is why msg is
        // not const.
        KMsg msg{.type = type, .fileName = name, .thumbnail = !flag};
        panel->eventRecvMsg(msg);
        EXPECT_EQ(msg.thumbnail, flag);
        EXPECT_EQ(page->eventsOf("event.softbuss.recv.msg").last()["thumbnail"], flag);
    }
}

TEST_F(MainPanelEvents, HandDialogResultsOnlyToALoadedPage)
{
    // Called three times: without a panel, with a panel whose page is not ready, and with a ready
    // page. The exact lists at the end show that the first two rounds were dropped and not queued.
    const auto answerDialogs = [&] {
        QMetaObject::invokeMethod(manager.get(), "sendSaveAsPathForRelvane",
                                  Q_ARG(QStringList, QStringList({"/a", "/b"})));
        QMetaObject::invokeMethod(manager.get(), "sendFileForRelvane",
                                  Q_ARG(QStringList, QStringList({R"({"n":1})", "second"})));
    };
    answerDialogs();
    const KRelvanePanelWidget* panel = createMainPanel();
    answerDialogs();
    // Results that the page cannot take must not bring up the panel either.
    EXPECT_FALSE(panel->isVisible());

    pageReady();
    answerDialogs();
    // Each chosen path becomes an event of its own, in the order of the list.
    EXPECT_THAT(page->eventsOf("event.relvane.saveAsPath.finish"),
                ElementsAre(QJsonObject{{"path", "/a"}}, QJsonObject{{"path", "/b"}}));
    // The text "second" is not a JSON object and is skipped without holding back the valid entry
    // before it.
    EXPECT_THAT(page->eventsOf("event.relvane.selectfilePaths.finish"),
                ElementsAre(QJsonObject{{"n", 1}}));
    EXPECT_TRUE(panel->isVisible());
}

} // namespace
