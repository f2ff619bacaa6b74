/*
 * Cancels transfers midway, through the cloud and directly between two devices, and checks what a
 * later attempt still has to move. Holding a line after a set number of bytes keeps a transfer
 * unfinished until the test has cancelled it. Files too large for the cloud are tested apart,
 * since they can only go directly.
 */
#include "tests/e2e/support/fault_run.h"

using namespace Testing;

namespace {

struct Cancelling : FaultRunOverTransport
{
};

// Each Cancelling test runs once for each transport, whose name ends the test's own, as in
// "E2e/Cancelling.AnUploadToTheCloudLetsItBeSentAgain/ipc".
INSTANTIATE_TEST_SUITE_P(E2e, Cancelling, testing::Values("core", "ipc"),
                         [](const auto& info) { return info.param; });

struct TooLargeForTheCloud : FaultRun
{
};

QString says(const QString& message, const QString& words)
{
    // The "?." gives undefined instead of an error when the page has no element for the message.
    return QString("%1?.textContent.includes(%2)").arg(Device::element(message), jsLiteral(words));
}

} // namespace

TEST_P(Cancelling, AnUploadAndADownloadLetsEachGoOnWhereItStopped)
{
    ASSERT_TRUE(desk.open());
    deskLine.holdAfter(holdPoint);
    sendFile("film.bin");
    ASSERT_NO_FATAL_FAILURE(awaitHalfUploaded("film.bin"));
    desk.press("film.bin", "Cancel");
    ASSERT_TRUE(desk.check(says("film.bin", "Cancelled")));
    // Mended only once the cancel has shown on the page; before that, the upload could run on to
    // its end.
    deskLine.mend();
    desk.press("film.bin", "Send again");
    ASSERT_TRUE(desk.shows("film.bin"));
    expectResumed(deskLine);

    ASSERT_TRUE(laptop.open());
    laptopLine.holdAfter(holdPoint);
    laptop.press("film.bin", "Download");
    ASSERT_NO_FATAL_FAILURE(awaitHalfReceived(laptopLine));
    laptop.press("film.bin", "Cancel");
    ASSERT_TRUE(laptop.check(says("film.bin", "Cancelled")));
    laptopLine.mend();

    expectNothingLost();
    expectResumed(laptopLine);
}

TEST_P(Cancelling, AnUploadToTheCloudLetsItBeSentAgain)
{
    ASSERT_TRUE(desk.open());
    deskLine.holdAfter(holdPoint);
    sendFile("plan.docx");
    ASSERT_NO_FATAL_FAILURE(awaitHalfUploaded("plan.docx"));

    desk.press("plan.docx", "Cancel");
    ASSERT_TRUE(desk.check(says("plan.docx", "Cancelled")));
    deskLine.mend();

    expectNothingLost();
}

TEST_P(Cancelling, ADirectFileOnEitherSideLetsItGoOnWhereItStopped)
{
    ASSERT_NO_FATAL_FAILURE(openBoth());
    directLine.holdAfter(holdPoint);
    sendFile("film.bin");
    ASSERT_NO_FATAL_FAILURE(awaitHalfReceived(directLine));
    desk.press("film.bin", "Cancel");
    ASSERT_TRUE(desk.check(says("film.bin", "Cancelled")));
    // The negated element expression holds when the laptop's page no longer has the file.
    ASSERT_TRUE(laptop.check("!" + Device::element("film.bin")));

    // This time the receiver declines, which leaves the file to the temporary space.
    directLine.holdAfter(mebibyte);
    desk.press("film.bin", "Send again");
    ASSERT_TRUE(laptop.shows("film.bin", "busy"));
    laptop.press("film.bin", "Cancel");
    ASSERT_TRUE(desk.shows("film.bin"));
    ASSERT_TRUE(laptop.shows("film.bin", "waiting"));

    expectNothingLost();
    // The laptop's own line carried less than the file minus what had surely moved directly, so it
    // did not fetch the whole file anew.
    EXPECT_LT(laptopLine.carried(), fileSize - surelyMoved);
}

TEST_F(TooLargeForTheCloud, WaitsUntilAnotherDeviceIsOnline)
{
    ASSERT_TRUE(desk.open());
    // The limit has to be known before the file is sent, or its size would not be what stops it.
    ASSERT_NO_FATAL_FAILURE(awaitSizeLimit());
    // A file of exactly the limit already counts as too large.
    sendFile("large.bin", sizeLimit);
    ASSERT_TRUE(desk.shows("large.bin", "failed"));
    EXPECT_TRUE(desk.check(says("large.bin", "once another device is online")));

    ASSERT_TRUE(laptop.open());
    ASSERT_NO_FATAL_FAILURE(rerouteNearField());

    expectNothingLost();
    // Had the file gone up to the cloud, its bytes would show in this count.
    EXPECT_LT(deskLine.carried(), mebibyte);
}

TEST_F(TooLargeForTheCloud, IsNotSentWhenItsOnlyReceiverCancels)
{
    ASSERT_NO_FATAL_FAILURE(openBoth());
    ASSERT_NO_FATAL_FAILURE(awaitSizeLimit());
    directLine.holdAfter(holdPoint);
    sendFile("large.bin", sizeLimit);
    ASSERT_NO_FATAL_FAILURE(awaitHalfReceived(directLine));

    laptop.press("large.bin", "Cancel");
    // The decline fails the file here, while "film.bin" above went on to the temporary space,
    // which does not take one of this size.
    ASSERT_TRUE(desk.shows("large.bin", "failed"));
    directLine.mend();

    expectNothingLost();
    expectResumed(directLine, sizeLimit);
}
