/*
 * Checks where files from the temporary cloud space are saved and how their thumbnails are
 * fetched. A download is followed to the bus request, whose output path shows the chosen target. A
 * thumbnail request is answered through the fake cloud, and the result is read from the store and
 * from the page's events. Since a sender picks the file name, the tests look closely at names that
 * point elsewhere and at names already in use.
 */
#include "tests/ui/page_handler/handler_fixture.h"

#include "tests/support/fake_desktop.h"

using namespace Testing;

namespace {

struct PageTempSpace : HandlerTest
{
    QJsonObject download(const QString& name, const QString& target = {})
    {
        // Each download gets a message number of its own. An empty filePath leaves the choice of
        // the target to the handler.
        return call("tempSpaceDownload", {{"msgId", QString::number(++lastId)},
                                          {"fileId", "f"},
                                          {"fileSize", "3"},
                                          {"fileName", name},
                                          {"filePath", target}});
    }

    QString nextTarget()
    {
        return bus.next(Operations::DownloadFile).json()["outputFilePath"].toString();
    }

    CloudCall askForThumbnail()
    {
        EXPECT_EQ(
            call("tempSpaceDownloadThumbnail", {{"msgId", "5"}, {"fileId", "f"}, {"maxEdge", 200}}),
            yes);
        // The fake cloud keeps earlier calls too, so the newest one is taken.
        return host().cloud.callsOf("downloadThumbnailFromTempStore").last();
    }

    const QString folder = host().path("documents/Ulvex/u1");
    int lastId = 0;
};

constexpr char thumbnailResult[] = "event.softbuss.thumbnail.result";

} // namespace

TEST_F(PageTempSpace, SendersNameStaysInsideTheUsersFolderAndReplacesNothing)
{
    EXPECT_EQ(download("../../.profile.txt"), yes);
    EXPECT_EQ(nextTarget(), folder + "/.profile.txt");

    const QString existing = writeFile(folder + "/a.txt", "mine");
    // The backslash counts as a separator too, which leaves "a.txt". That name is taken, so the
    // target gets another one that still begins with "a".
    download("..\\a.txt");
    const QString target = nextTarget();
    EXPECT_NE(target, existing);
    EXPECT_TRUE(target.startsWith(folder + "/a"));
}

TEST_F(PageTempSpace, TargetThatTheUserChoseIsUsedAsItIs)
{
    const QString chosen = writeFile(host().path("chosen.txt"));
    EXPECT_EQ(download("a.txt", chosen), yes);
    // The file exists already, yet its name is not changed, unlike that of a file in the user's
    // folder.
    EXPECT_EQ(nextTarget(), chosen);
}

TEST_F(PageTempSpace, RefusalsTellTheirReason)
{
    EXPECT_EQ(download("", "/target"), json(R"({"result":false,"error":2})"));
    EXPECT_EQ(call("tempSpaceDownloadThumbnail"), json(R"({"result":false,"error":1})"));
    {
        const Offline offline;
        EXPECT_EQ(download("a.txt"), json(R"({"result":false,"error":3})"));
    }

    // A plain file at the folder's path keeps the folder from being created, so both calls fail.
    writeFile(folder, "in the folder's way");
    EXPECT_EQ(download("a.txt"), json(R"({"result":false,"error":1})"));
    EXPECT_EQ(call("openTempSpaceFolder"), no);

    host().cloud.signOut();
    EXPECT_EQ(download("a.txt"), json(R"({"result":false,"error":1})"));
    // Being signed out gives the same error 1 as the blocked folder, so the log line is what tells
    // the two apart.
    EXPECT_TRUE(host().log.contains("KRelvaneJsHandle::tempSpaceDownload: userId is null"));
}

TEST_F(PageTempSpace, ThumbnailIsStoredAndReportedOnce)
{
    store({.type = KMsgType::TempSpaceFile, .msgId = 5});
    const CloudCall request = askForThumbnail();
    EXPECT_EQ(request.args,
              (QMap<QString, QString>{
                  {"fileId", "f"}, {"maxEdge", "200"}, {"businessSource", "relvane"}}));

    // The code is read leniently: the space, the sign and the trailing text are passed over, and
    // what remains is 0. The failure that follows finds its request already answered.
    request.reply({{"errorCode", " -0 ok"}, {"thumbnailPath", "/t.jpg"}});
    request.fail();

    // This line marks the second answer as handled; before it, a single event would prove nothing.
    ASSERT_TRUE(waitUntil([] { return host().log.contains("no found request"); }));
    EXPECT_EQ(page.eventsOf(thumbnailResult),
              QList{json(R"({"msgId":"5","error":0,"path":"/t.jpg"})")});
    EXPECT_EQ(stored(5).thumbnailPath, "/t.jpg");
}

TEST_F(PageTempSpace, EveryBadThumbnailReplyEndsInOneFailure)
{
    askForThumbnail().fail();
    askForThumbnail().reply();
    askForThumbnail().reply({{"errorCode", "0"}});
    askForThumbnail().reply({{"errorCode", "0"}, {"thumbnailPath", "/t"}}, 1);
    // "" and "none" must not pass as 0 for lack of digits, nor 4294967296, which is 2^32 and would
    // wrap to 0 in 32 bits.
    for (const char* code : {"7", "007", "", "none", "4294967296"})
        askForThumbnail().reply({{"errorCode", code}, {"thumbnailPath", "/t"}});
    // Replies come in the order given: once this one is reported, a second report of any of the
    // others would have been too.
    askForThumbnail().reply({{"errorCode", "0"}, {"thumbnailPath", "/t"}});

    // Four bad replies and five bad codes make nine failures, and the good reply is the tenth
    // event.
    page.waitForEvent(thumbnailResult, 10);
    QList<QJsonObject> expected = QVector(9, json(R"({"msgId":"5","error":1})")).toList();
    expected.append(json(R"({"msgId":"5","error":0,"path":"/t"})"));
    EXPECT_EQ(page.eventsOf(thumbnailResult), expected);
}

TEST_F(PageTempSpace, FolderIsMadeBeforeItIsOpened)
{
    const FakeDesktop desktop;
    EXPECT_EQ(call("openTempSpaceFolder"), yes);
    EXPECT_EQ(desktop.openedFiles(), QStringList{folder});
}
