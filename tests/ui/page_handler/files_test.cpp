/*
 * Tests the page's file calls: checks and opening, copying, dragging, recent files and dialogs.
 * Each test starts with one small file in its own folder and reads the outcome from the reply, the
 * disk, the stored message or an event. The copy tests pin down the result codes: 0 done, 1 source
 * missing, 2 copy failed, 3 empty name. They also require that a failed copy leaves the old
 * destination whole.
 */
#include "tests/ui/page_handler/handler_fixture.h"

#include "manager/recent_file_proxy.h"
#include "tests/support/fake_desktop.h"

#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QTimer>

#include <csignal>
#include <sys/resource.h>

using namespace Testing;

namespace {

struct PageFiles : HandlerTest
{
    // A reply without a numeric result gives -1, so it cannot pass for the success code 0.
    int copy(const QString& source, const QString& destination)
    {
        return call("copyFile", {{"srcFileName", source}, {"dstFileName", destination}})["result"]
            .toInt(-1);
    }

    const QString file = writeFile(host().path("files/ä.txt"), "new");
};

// Must be called before the page call that opens the dialog. That call blocks in the dialog's own
// event loop, and the timer fires there, when the dialog is the active modal widget.
void chooseInNextDialog(const QString& path)
{
    QTimer::singleShot(0, [path] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
        dialog->accept();
    });
}

/// While it lives, no file of this process can grow beyond the size, as on a full disk.
class FileSizeCap
{
public:
    explicit FileSizeCap(rlim_t size)
    {
        // By default this signal ends the process when a write passes the limit; ignored, the
        // write just fails with an error.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_before);
        // Only the soft limit is lowered. The hard one stays, because an unprivileged process
        // could not raise it again in the destructor.
        const rlimit cap{size, m_before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &cap);
    }
    ~FileSizeCap() { setrlimit(RLIMIT_FSIZE, &m_before); }

private:
    rlimit m_before{};
};

} // namespace

TEST_F(PageFiles, MissingFileMarksItsMessage)
{
    const FakeDesktop desktop;
    store({.type = KMsgType::TempSpaceFile, .state = MsgState::Downloaded, .msgId = 5});
    const QJsonObject args{{"path", file}, {"msgId", "5"}};

    EXPECT_EQ(call("isFileExists", args), yes);
    EXPECT_EQ(call("isFolder", args), no);
    EXPECT_EQ(call("openLocalFile", args), yes);
    EXPECT_EQ(desktop.openedFiles(), QStringList{file});
    // As long as the file exists, none of the calls may touch the state of the message.
    EXPECT_EQ(stored(5).state, MsgState::Downloaded);

    QFile::remove(file);
    // The failed opening both returns error 1 and marks message 5 as missing its local file.
    EXPECT_EQ(call("openLocalLocation", args), json(R"({"result":false,"error":1})"));
    EXPECT_EQ(stored(5).state, MsgState::LocalFileMissing);
    EXPECT_EQ(call("isFileExists"), no);
    EXPECT_EQ(call("isFolder"), no);
}

TEST_F(PageFiles, CopyReplacesTheDestinationEvenWhenOnlyTheCaseDiffers)
{
    // The two names differ only in case and are two files here, so a comparison that ignores case
    // would wrongly skip the copy. The old text is longer so that a leftover tail would show.
    const QString destination = writeFile(host().path("files/Ä.txt"), "old and longer");
    EXPECT_EQ(copy(file, destination), 0);
    EXPECT_EQ(readFile(destination), "new");
}

TEST_F(PageFiles, CopyAnswersOnceTheFileIsWholeAndNotWhileTheGuiThreadWaits)
{
    // 8 MiB, large enough that the copy takes noticeable time.
    const QString large = writeFile(host().path("large"), QByteArray(8 << 20, 'x'));
    const QString destination = host().path("files/copy");
    const QString callId =
        page.start("relvane", "copyFile", {{"srcFileName", large}, {"dstFileName", destination}});
    // Answered as the call returns, it would have been copied on the GUI thread.
    EXPECT_TRUE(page.replies(callId).isEmpty());

    ASSERT_TRUE(waitUntil([&] { return !page.replies(callId).isEmpty(); }));
    EXPECT_EQ(page.replies(callId), QList<QJsonObject>{json(R"({"result":0})")});
    EXPECT_EQ(readFile(destination), readFile(large));
}

TEST_F(PageFiles, CopyOntoItselfLeavesTheFileAlone)
{
    // The link leads back to the source, so opening the destination for writing would empty the
    // file before it is read.
    QFile::link(file, host().path("link"));
    EXPECT_EQ(copy(file, host().path("link")), 0);
    EXPECT_EQ(readFile(file), "new");
    EXPECT_TRUE(host().log.contains("KRelvaneJsHandle::copyFile: srcFileName == dstFileName"));
}

TEST_F(PageFiles, CopyThatCannotBeMadeIsNeverReportedAsDone)
{
    const QString missing = host().path("missing");
    EXPECT_EQ(copy("", ""), 3);
    EXPECT_EQ(copy(file, ""), 3);
    // Source and destination are equal here, but a missing source must still give 1 and not the
    // success of a copy onto itself.
    EXPECT_EQ(copy(missing, missing), 1);
    EXPECT_EQ(copy(file, missing + "/a.txt"), 2);
    // A folder as the source is refused with 2.
    EXPECT_EQ(copy(host().path("files"), missing), 2);
}

TEST_F(PageFiles, CopyThatFailsHalfwayKeepsTheOldDestination)
{
    const QString large = writeFile(host().path("large"), QByteArray(3 << 20, 'x'));
    // The source has 3 MiB and the cap is 2 MiB, so the copy breaks off partway. The cap has to
    // come after the large file is written.
    const FileSizeCap cap(2 << 20);

    EXPECT_EQ(copy(large, file), 2);
    EXPECT_EQ(readFile(file), "new");
    // Hidden files are counted too, so a partial temporary copy left beside the destination would
    // be noticed.
    EXPECT_EQ(QDir(host().path("files")).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(PageFiles, DraggedLinksStandForTheirTargets)
{
    QFile::link(file, host().path("link"));
    // The link is replaced by its target, the empty path is dropped, and "/b" comes out as "L2I=".
    handler->onDragEnter({host().path("link"), "", "/b"});

    EXPECT_EQ(page.waitForEvent("event.softbuss.file.drag")["data"],
              (QJsonArray{QString(file.toUtf8().toBase64()), "L2I="}));
}

TEST_F(PageFiles, RecentFilesComeWithEncodedPaths)
{
    // The escaped path decodes to "/ä", and the time is 1000000000 seconds after the epoch, which
    // the page gets as 1000000000000 milliseconds.
    const QString bookmark =
        R"(<xbel><bookmark href="file:///%C3%A4" added="2001-09-09T01:46:40Z"/></xbel>)";
    writeFile(host().path(".local/share/recently-used.xbel"), bookmark.toUtf8());
    KcfdRecentFileProxy::instance()->loadRecentRecords(RecordType::LocalDocuments);

    EXPECT_EQ(call("getRecentLocalFile"), json(R"({"result":true,"files":[
        {"fileName":"ä","filePath":"L8Ok","fileAccessTime":1000000000000}]})"));
    // With the existence check the sole entry is filtered out, and an empty result is answered
    // with no.
    EXPECT_EQ(call("getRecentLocalFile", {{"checkFileExist", true}}), no);
}

TEST_F(PageFiles, DialogsAnswerWithTheUsersChoice)
{
    chooseInNextDialog(file);
    EXPECT_EQ(call("showUploadDialog")["openData"],
              QString(R"({"cloud":[],"local":[{"path":"%1"}]})").arg(file));

    chooseInNextDialog(host().path("copy.txt"));
    EXPECT_EQ(call("showSaveAsFileDialog", {{"fileName", "a.txt"}}),
              (QJsonObject{{"path", host().path("copy.txt")}}));

    // Closing without a choice gives an empty string, not an object with empty lists.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(call("showUploadDialog"), json(R"({"openData":""})"));
}
