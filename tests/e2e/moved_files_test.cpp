/*
 * Moves a file away after it was sent, once where the sender has it and once where the receiver
 * stored it, and checks that opening the message's menu is enough to show it as missing.
 */
#include "tests/e2e/support/device.h"
#include "tests/host/support/transfer_fixture.h"
#include "tests/support/testing.h"

#include <QFile>

using namespace Testing;

namespace {

struct MovedFiles : TwoDevices
{
};

} // namespace

TEST_F(MovedFiles, AreShownMissingBeforeTheyAreOpened)
{
    ASSERT_NO_FATAL_FAILURE(openBoth());
    const QString sent = writeFile(host().path("data.bin"), noise(100'000));
    ASSERT_EQ(desk.startAgain({sent}), 0);
    ASSERT_TRUE(laptop.shows("data.bin"));
    ASSERT_TRUE(desk.shows("data.bin"));

    const std::pair<Device*, QString> places[] = {{&desk, sent},
                                                  {&laptop, laptop.downloaded("data.bin")}};
    for (const auto& [device, path] : places) {
        SCOPED_TRACE(qPrintable(path));
        ASSERT_TRUE(QFile::rename(path, path + ".moved"));

        // Nothing has tried to open the file yet; asking for the menu is what makes the device
        // look.
        device->press("data.bin", "Message actions");

        EXPECT_TRUE(device->shows("data.bin", "failed"));
        EXPECT_TRUE(device->check(Device::element("data.bin")
                                  + ".querySelector('.problem').textContent.includes('moved')"));
        // The menu must be open first, as the check for absent buttons would also pass without it.
        ASSERT_TRUE(device->check("document.querySelector('dialog[open] .menu')"));
        EXPECT_FALSE(device->page
                         .evaluate("[...document.querySelectorAll('dialog[open] button')].some("
                                   "(b) => ['Open', 'Show in folder'].includes(b.textContent))")
                         .toBool());
    }
}
