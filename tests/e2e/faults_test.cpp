#include "tests/e2e/support/fault_run.h"

#include <QFileInfo>

#include <csignal>
#include <limits>

using namespace Testing;

namespace {

struct Faults : FaultRunOverTransport
{
    /// Writes that many texts without waiting for any of them.
    void sendTexts(int count)
    {
        for (int i = 0; i < count; ++i)
            sendText(QString("text %1").arg(given.size()));
    }
};

INSTANTIATE_TEST_SUITE_P(E2e, Faults, testing::Values("core", "ipc"),
                         [](const auto& info) { return info.param; });

struct PageFaults : FaultRun
{
    /// Kills the web engine's processes that run the device's pages, as a crash would.
    static void killPages(const Device& device)
    {
        const QList<qint64> renderers = device.renderProcesses();
        ASSERT_FALSE(renderers.isEmpty());
        for (const qint64 renderer : renderers)
            ASSERT_EQ(kill(static_cast<pid_t>(renderer), SIGKILL), 0);
    }
};

struct FileFaults : FaultRun
{
};

} // namespace

// The page comes back without the skeleton that a first load shows, amid a file that has no
// message until it is whole.
TEST_F(PageFaults, TheReceiversPageDiesAmidADirectFileWhichCanStillBeCancelled)
{
    ASSERT_NO_FATAL_FAILURE(openBoth());
    directLine.holdAfter(holdPoint);
    sendFile("film.bin");
    ASSERT_NO_FATAL_FAILURE(awaitHalfReceived(directLine));
    ASSERT_TRUE(laptop.shows("film.bin", "busy"));

    ASSERT_NO_FATAL_FAILURE(killPages(laptop));
    ASSERT_TRUE(laptop.awaitMainPage());
    EXPECT_EQ(readFile(laptop.path("logs/relvane.log")).count("autoReloadWeb: errorCount:1"), 1);
    directLine.holdAgainAfter(holdPoint + 2 * mebibyte);
    ASSERT_TRUE(laptop.shows("film.bin", "busy"));
    laptop.press("film.bin", "Cancel");
    ASSERT_TRUE(desk.shows("film.bin"));
    ASSERT_TRUE(laptop.shows("film.bin", "waiting"));

    expectNothingLost();
}

TEST_P(Faults, TheReceiverIsKilledAmidAStreamOfTexts)
{
    ASSERT_NO_FATAL_FAILURE(openBoth());
    sendTexts(30);
    ASSERT_TRUE(laptop.shows(given[10]));
    // From here on, texts are on their way to the laptop that it never gets to see.
    laptopLine.holdReplies();
    sendTexts(10);
    ASSERT_TRUE(desk.shows(given.last()));

    laptop.kill();
    laptopLine.mend();
    sendTexts(50);
    ASSERT_TRUE(laptop.open());
    sendTexts(10);

    expectNothingLost();
    EXPECT_EQ(laptop.messages(), given);
}

TEST_P(Faults, TheReceiverIsKilledAmidADirectFileAndDownloadsTheRest)
{
    ASSERT_NO_FATAL_FAILURE(openBoth());
    directLine.holdAfter(holdPoint);
    sendFile("film.bin");
    ASSERT_NO_FATAL_FAILURE(awaitHalfReceived(directLine));

    laptop.kill();
    EXPECT_FALSE(QFile::exists(laptop.downloaded("film.bin")));
    ASSERT_TRUE(desk.shows("film.bin"));
    ASSERT_TRUE(laptop.open());
    ASSERT_TRUE(laptop.shows("film.bin", "waiting"));
    laptopLine.mend();
    laptop.press("film.bin", "Download");
    ASSERT_TRUE(laptop.shows("film.bin"));

    expectResumed(laptopLine);
    expectNothingLost();
}

TEST_P(Faults, TheReceiverIsKilledAmidAFileThatCanOnlyGoDirectly)
{
    ASSERT_NO_FATAL_FAILURE(openBoth());
    ASSERT_NO_FATAL_FAILURE(awaitSizeLimit());
    directLine.holdAfter(holdPoint);
    sendFile("large.bin", sizeLimit);
    ASSERT_NO_FATAL_FAILURE(awaitHalfReceived(directLine));

    laptop.kill();
    ASSERT_TRUE(desk.shows("large.bin", "failed"));
    directLine.mend();
    ASSERT_TRUE(laptop.open());
    ASSERT_NO_FATAL_FAILURE(rerouteNearField());

    expectNothingLost();
    expectResumed(directLine, sizeLimit);
}

// Rewritten where it lies, at its size and with its times set back.
TEST_F(FileFaults, AFileRewrittenAmidADirectSendIsNotShownWholeAndGoesWholeWhenSentAgain)
{
    // So that the desk reads the file's rest only once the line goes on.
    directLine.pushBack();
    ASSERT_NO_FATAL_FAILURE(openBoth());
    ASSERT_NO_FATAL_FAILURE(awaitSizeLimit());
    directLine.holdAfter(holdPoint);
    sendFile("large.bin", 4 * sizeLimit);
    ASSERT_NO_FATAL_FAILURE(awaitHalfReceived(directLine));

    const QString path = host().path("large.bin");
    rewriteInPlace(path);
    const QByteArray rewritten = readFile(path);
    directLine.holdAgainAfter(std::numeric_limits<qint64>::max());
    ASSERT_TRUE(desk.shows("large.bin", "failed"));
    EXPECT_NE(laptop.phaseOf("large.bin"), "done");
    EXPECT_FALSE(QFile::exists(laptop.downloaded("large.bin")));

    desk.press("large.bin", "Send again");
    ASSERT_TRUE(desk.shows("large.bin"));
    ASSERT_TRUE(laptop.shows("large.bin"));
    EXPECT_TRUE(readFile(laptop.downloaded("large.bin")) == rewritten);
}

TEST_P(Faults, TheReceiverIsKilledAmidADownload)
{
    ASSERT_TRUE(desk.open());
    sendFile("film.bin");
    ASSERT_TRUE(desk.shows("film.bin"));
    ASSERT_TRUE(laptop.open());
    laptopLine.holdAfter(holdPoint);
    laptop.press("film.bin", "Download");
    ASSERT_NO_FATAL_FAILURE(awaitHalfReceived(laptopLine));

    laptop.kill();
    laptopLine.mend();
    ASSERT_TRUE(laptop.open());
    ASSERT_TRUE(laptop.shows("film.bin", "failed"));

    expectNothingLost();
    expectResumed(laptopLine);
}

TEST_P(Faults, TheServerIsKilledAmidTextsAndComesBack)
{
    ASSERT_NO_FATAL_FAILURE(openBoth());
    sendText("before");
    // The server stores the first of these, but dies before the desk has heard so.
    deskLine.holdRepliesAfter("unconfirmed");
    sendText("unconfirmed");
    ASSERT_TRUE(laptop.shows("unconfirmed"));
    sendText("in flight");

    server.kill();
    ASSERT_TRUE(desk.shows("in flight", "failed"));
    sendText("while away");
    ASSERT_TRUE(desk.shows("while away", "failed"));
    deskLine.mend();
    server.start();

    EXPECT_TRUE(desk.shows("unconfirmed"));
    expectNothingLost();
}

TEST_P(Faults, TheServerStallsAmidATextThatIsSentAgainMeanwhile)
{
    ASSERT_NO_FATAL_FAILURE(openBoth());
    sendText("before");
    ASSERT_TRUE(laptop.shows("before"));
    // The server stores the text, but its answer stays away until the desk has given up on it.
    deskLine.holdRepliesAfter("stalled");
    sendText("stalled");
    ASSERT_TRUE(laptop.shows("stalled"));
    ASSERT_TRUE(desk.shows("stalled", "failed"));
    desk.press("stalled", "Send again");
    ASSERT_TRUE(desk.shows("stalled", "busy"));
    ASSERT_TRUE(desk.shows("stalled", "failed"));
    // The desk has meanwhile given up on its connection too. Once it is back, it learns from the
    // cloud that the text did get through; a text sent before then would fail as sent offline.
    deskLine.mend();
    ASSERT_TRUE(desk.shows("stalled"));

    expectNothingLost();
}

TEST_P(Faults, TheSenderIsKilledBetweenTheServerStoringATextAndItsAnswer)
{
    ASSERT_NO_FATAL_FAILURE(openBoth());
    deskLine.holdRepliesAfter("unanswered");
    sendText("unanswered");
    ASSERT_TRUE(laptop.shows("unanswered"));
    // Killed while it waits for the answer, the desk leaves the text as being sent.
    ASSERT_TRUE(desk.shows("unanswered", "busy"));

    desk.kill();
    deskLine.mend();
    ASSERT_TRUE(desk.open());
    // The cloud's copy tells that it went out, without its being sent again.
    EXPECT_TRUE(desk.shows("unanswered"));

    expectNothingLost();
}

TEST_P(Faults, TheServerIsKilledAmidAnUploadAndAmidADownload)
{
    ASSERT_TRUE(desk.open());
    sendFile("down.bin");
    ASSERT_TRUE(desk.shows("down.bin"));
    deskLine.holdAfter(holdPoint);
    laptopLine.holdAfter(holdPoint);
    const QByteArray noNearField = R"({"2047": {"relvane_nearfield_switch": false}})";
    ASSERT_TRUE(laptop.open({"--config", writeFile(host().path("far.json"), noNearField)}));
    sendFile("up.bin");
    laptop.press("down.bin", "Download");
    ASSERT_NO_FATAL_FAILURE(awaitHalfUploaded("up.bin"));
    ASSERT_NO_FATAL_FAILURE(awaitHalfReceived(laptopLine));

    server.kill();
    ASSERT_TRUE(desk.shows("up.bin", "failed"));
    ASSERT_TRUE(laptop.shows("down.bin", "failed"));
    // The empty file that held the name of the download is not left for the user to find.
    EXPECT_FALSE(QFileInfo::exists(laptop.downloaded("down.bin")));
    sendFile("while away.bin", 1000);
    ASSERT_TRUE(desk.shows("while away.bin", "failed"));
    deskLine.mend();
    laptopLine.mend();
    server.start();

    expectNothingLost();
}

TEST_P(Faults, TheSenderQuitsAmidAnUpload)
{
    ASSERT_TRUE(desk.open());
    deskLine.holdAfter(holdPoint);
    sendFile("film.bin");
    ASSERT_NO_FATAL_FAILURE(awaitHalfUploaded("film.bin"));

    EXPECT_EQ(desk.quit(), 0);
    deskLine.mend();
    ASSERT_TRUE(desk.open());
    ASSERT_TRUE(desk.shows("film.bin", "failed"));

    expectNothingLost();
    expectResumed(deskLine);
}

TEST_P(Faults, TheSenderQuitsAmidADirectFile)
{
    ASSERT_NO_FATAL_FAILURE(openBoth());
    directLine.holdAfter(holdPoint);
    sendFile("film.bin");
    ASSERT_NO_FATAL_FAILURE(awaitHalfReceived(directLine));

    EXPECT_EQ(desk.quit(), 0);
    ASSERT_TRUE(laptop.check("!" + Device::element("film.bin")));
    directLine.mend();
    ASSERT_TRUE(desk.open());
    ASSERT_TRUE(desk.shows("film.bin", "failed"));

    expectNothingLost();
    expectResumed(directLine);
}
