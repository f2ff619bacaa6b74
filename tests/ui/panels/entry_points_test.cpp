/*
 * Calls the manager's entry points by name through Qt's meta-object system and follows each
 * request to where it ends: a visible panel, an event on the page, a bus request or a record at
 * the host. What happens on the way depends on three conditions that the tests vary: whether the
 * feature is on, whether a user is signed in and whether the page has reported ready. Files that
 * arrive too early are held back and delivered once, after login and page are both there.
 */
#include "tests/support/fake_desktop.h"
#include "tests/ui/panels/panel_fixture.h"

#include <QFile>

using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;
using Fields = KDcInfoC::Fields;

namespace {

constexpr char localFilesEvent[] = "event.softbuss.send.localFile";

struct EntryPoints : PanelTest
{
    void invoke(const char* method, const QVariantMap& params) const
    {
        // The call is resolved at run time and yields false if no method has this name and
        // argument type, so a renamed or retyped entry point fails here and not at compile time.
        EXPECT_TRUE(QMetaObject::invokeMethod(manager.get(), method, Q_ARG(QVariantMap, params)));
    }

    void showRelvane() const
    {
        // The direct connection runs the method in the calling thread, even when that is not the
        // manager's own thread. One test depends on this.
        EXPECT_TRUE(QMetaObject::invokeMethod(manager.get(), "showRelvane", Qt::DirectConnection,
                                              Q_ARG(QString, "menu"), Q_ARG(QString, {})));
    }

    static QJsonObject localFile(const QString& path, const char* type)
    {
        // The page gets paths as Base64 of their UTF-8 bytes, which keeps names such as ü.txt
        // intact. The path "/" becomes "Lw==".
        return {{"path", QString(path.toUtf8().toBase64())}, {"type", type}};
    }

    const QVariantMap cloudFile{
        {"src", "doc"}, {"fileId", "f1"}, {"fileName", "a.doc"}, {"fileSize", "5000000000"}};
};

TEST_F(EntryPoints, ShowRelvaneWorksFromAnyThreadAndReportsEachAppearanceOnce)
{
    runOffThread([&] { showRelvane(); });
    // The call came from another thread, so the panel may appear only once this thread has
    // processed its events.
    ASSERT_TRUE(waitUntil([&] { return manager->isPanelCreated(); }));
    EXPECT_TRUE(manager->panel()->isVisible());

    // The panel is already visible, so this call must not add a second usage record.
    showRelvane();
    EXPECT_THAT(host().usage.of("file_tranfer_pageshow"),
                ElementsAre(Fields{{"page", "1"}, {"data1", "menu"}}));

    manager->panel()->close();
    // Making sure that the panel exists must not bring a closed one back. Only the next
    // showRelvane does, and that counts as a second appearance.
    manager->ensurePanel("ignored", true);
    EXPECT_FALSE(manager->panel()->isVisible());
    showRelvane();
    EXPECT_EQ(host().usage.of("file_tranfer_pageshow").size(), 2);
}

TEST_F(EntryPoints, ShowingADownloadedFileOpensItAndNeverFetchesItOverTheUsersEdits)
{
    const FakeDesktop desktop;
    // The text has six bytes while the message below says three, so the file on disk differs from
    // what was downloaded. It must be opened as it is and not fetched again.
    const QString path = writeFile(host().path("documents/a.txt"), "edited");
    manager->insertMsg({.type = KMsgType::TempSpaceFile,
                        .state = MsgState::Downloaded,
                        .senderDeviceId = "phone",
                        .fileId = "f1",
                        .fileName = "a.txt",
                        .fileSize = 3,
                        .filePath = path,
                        .taskId = "5",
                        .msgId = 1});
    ASSERT_EQ(stored("1").filePath, path);

    EXPECT_TRUE(QMetaObject::invokeMethod(manager.get(), "showRelvane", Qt::DirectConnection,
                                          Q_ARG(QString, "toast"), Q_ARG(QString, "1")));
    EXPECT_TRUE(waitUntil([&] { return desktop.openedFiles() == QStringList{path}; }));
    EXPECT_TRUE(bus.requestsOf(Operations::DownloadFile).isEmpty());
    EXPECT_EQ(readFile(path), "edited");
}

TEST_F(EntryPoints, NothingIsShownOrSentForABadRequestOrWithTheFeatureOff)
{
    // A list that holds nothing but an empty path counts as an empty list.
    invoke("showRelvaneFromSendLoaclFile", {{"filePathList", QStringList{""}}});
    // The "%2" in the id looks like a QString placeholder; the log line checked below must show it
    // untouched. The missing size makes the request invalid.
    invoke("showRelvaneFromSendMsg", {{"fileId", "f%2"}, {"fileName", "a"}});
    EXPECT_TRUE(host().log.contains("invalid arg, filePathList isEmpty"));
    EXPECT_TRUE(host().log.contains("invalid arg, fileId:f%2 fileName:a fileSize:"));

    manager.configure(featureConfig, {{"softbuss_relvane", false}});
    showRelvane();
    invoke("showRelvaneFromSendMsg", cloudFile);
    EXPECT_EQ(host().log.count("softbuss_relvane disable"), 2);

    EXPECT_EQ(manager->openDeviceSelector({}), "");
    EXPECT_FALSE(manager->isPanelCreated());
    EXPECT_THAT(bus.requestsOf(Operations::SendMsg), IsEmpty());
}

TEST_F(EntryPoints, LocalFilesWaitForTheLoginAndForThePage)
{
    const QString file = writeFile(host().path("ü.txt"));
    // The link is handed over below, but the page is expected to get the path of its target.
    QFile::link(file, host().path("link"));
    host().cloud.signOut();
    // The single path and the list are combined and the empty entry is dropped. That leaves the
    // link and "/", hence the recorded number 2.
    invoke("showRelvaneFromSendLoaclFile", {{"src", "relvane_shortcut"},
                                            {"filePath", host().path("link")},
                                            {"filePathList", QStringList{"", "/"}}});
    // While signed out there is no panel yet, but the usage record is written at once.
    EXPECT_FALSE(manager->isPanelCreated());
    EXPECT_THAT(host().usage.of("file_tranfer_desktop"), ElementsAre(Fields{{"sendnumber", "2"}}));

    host().cloud.signIn("u1");
    ASSERT_TRUE(manager->isPanelCreated());
    EXPECT_TRUE(createMainPanel()->isVisible());
    pageReady();
    // The single path comes before those from the list, and a directory is marked as a folder.
    EXPECT_EQ(page->waitForEvent(localFilesEvent),
              (QJsonObject{
                  {"source", "relvane_shortcut"},
                  {"localFiles", QJsonArray{localFile(file, "file"), localFile("/", "folder")}}}));

    // A reloaded page does not get them again, and a loaded one gets new ones at once.
    manager->onInitData();
    invoke("showRelvaneFromSendLoaclFile", {{"src", "again"}, {"filePath", file}});
    // Two events and not three: the files delivered first were dropped from the queue, so
    // initialising again did not repeat them.
    ASSERT_EQ(page->eventsOf(localFilesEvent).size(), 2);
    EXPECT_EQ(page->eventsOf(localFilesEvent)[1]["source"], "again");
}

TEST_F(EntryPoints, FilesThatWaitedForTheNextUserDoNotGoToThePreviousUsersPage)
{
    const KRelvanePanelWidget* panel = createMainPanel();
    pageReady();
    host().cloud.signOut();
    invoke("showRelvaneFromSendLoaclFile", {{"src", "menu"}, {"filePath", "/"}});

    host().cloud.signIn("u2");

    EXPECT_TRUE(panel->isVisible());
    // The panel object is kept for the next user, but its page counts as not loaded until it
    // reports ready again. The waiting files must not reach the page before that.
    EXPECT_FALSE(panel->isWebLoaded());
    EXPECT_TRUE(page->eventsOf(localFilesEvent).isEmpty());
    pageReady();
    EXPECT_EQ(page->waitForEvent(localFilesEvent).value("source"), "menu");
}

TEST_F(EntryPoints, ACloudFileIsStoredSentAndShown)
{
    const KRelvanePanelWidget* panel = createMainPanel();
    pageReady();
    invoke("showRelvaneFromSendMsg", cloudFile);
    EXPECT_TRUE(panel->isVisible());
    const QJsonObject shown = page->waitForEvent("event.softbuss.recv.msg");
    // The id is created during the call, so it is taken from the event and then used to find the
    // stored message.
    const QJsonValue msgId = shown["msgId"];
    EXPECT_EQ(shown["source"], "7");

    const BusRequest request = bus.next(Operations::SendMsg);
    const QJsonObject body = bodyOf(request.json());
    EXPECT_EQ(body["cmd"], "push_dialog");
    EXPECT_EQ(body["type"], 1);
    EXPECT_EQ(body["fid"], "f1");
    // The size was passed in as text and leaves as a number above the 32-bit range.
    EXPECT_EQ(body["fsize"], 5e9);

    request.reply(R"({"client_id":77,"status_info":{"code":0,"msg":""}})");
    EXPECT_EQ(page->waitForEvent("event.softbuss.sendMsg.result"),
              (QJsonObject{{"msgId", msgId}, {"result", 1}, {"error", 0}}));
    EXPECT_EQ(stored(msgId).state, MsgState::Sent);
}

TEST_F(EntryPoints, TheCrossButtonRequestGoesBackToTheHostAsTexts)
{
    invoke("showSendMyDevicePanelToCrossBtn", {{"src", "s"}, {"posX", 5}, {"other", 1}});
    invoke("showSendMyDeviceToastByRelvane", {});

    // Two calls were made, but only the one for the cross button results in a push message.
    ASSERT_EQ(host().push.messages.size(), 1);
    // The reply has a fixed set of keys, all with text values: the number 5 becomes "5", missing
    // entries become empty and the unknown key "other" is left out.
    EXPECT_EQ(host().push.messages.all()[0].params.value("showSendMyDevicePanelToCrossBtn"),
              R"({"fileId":"","fileName":"","filePath":"","fileSize":"","posX":"5","posY":"",)"
              R"("src":"s"})");
}

} // namespace
