/*
 * Sends one file over the cloud upload and the direct line at once, stops the direct way by
 * killing the receiver, and follows the text that the sender's message shows about its ways.
 */
#include "tests/e2e/support/fault_run.h"

using namespace Testing;

namespace {

struct Ways : FaultRun
{
    QString wayLine(const QString& message)
    {
        // A message without that line, or no message at all, reads as empty text, which is what
        // the last step compares with.
        return desk.page
            .evaluate(Device::element(message) + "?.querySelector('.channels')?.textContent ?? ''")
            .toString();
    }
};

} // namespace

TEST_F(Ways, OneThatStopsIsShownWhileTheOthersGoOn)
{
    ASSERT_NO_FATAL_FAILURE(openBoth());
    // Both ways stand still midway, so neither can finish before the laptop is killed.
    deskLine.holdAfter(holdPoint);
    directLine.holdAfter(holdPoint);
    sendFile("film.bin");
    ASSERT_NO_FATAL_FAILURE(awaitHalfReceived(directLine));
    ASSERT_TRUE(desk.check(Device::element("film.bin") + "?.querySelector('.channels')"));
    EXPECT_EQ(wayLine("film.bin"), "On 2 ways at once");

    laptop.kill();
    ASSERT_TRUE(desk.check(QString("%1?.querySelector('.channels')?.textContent.startsWith("
                                   "'Stopped: directly to Laptop at ')")
                               .arg(Device::element("film.bin"))));
    EXPECT_TRUE(wayLine("film.bin").endsWith(". 1 of 2 ways goes on."));
    EXPECT_EQ(desk.phaseOf("film.bin"), "busy");

    // The upload may go on, or fail with its connection and be sent again.
    deskLine.mend();
    ASSERT_TRUE(desk.check(Device::element("film.bin") + ".dataset.phase !== 'busy'"));
    EXPECT_EQ(wayLine("film.bin"), "");
    expectNothingLost();
}
