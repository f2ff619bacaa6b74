#include "tests/e2e/support/device.h"
#include "tests/host/support/transfer_fixture.h"
#include "tests/support/desktop.h"
#include "tests/support/testing.h"

#include <QFile>

using namespace Testing;

namespace {

struct SharePanel : TwoDevices
{
    void share(const QString& path)
    {
        desk.start({"--share", path});
        ASSERT_TRUE(panel.attach(desk.debugAddress(), "#/send"));
        ASSERT_TRUE(panel.waitFor("document.hasFocus()"));
    }

    PageDriver panel;
};

} // namespace

TEST_F(SharePanel, SendsItsFileToTheTickedDeviceAndCloses)
{
    const QByteArray content = noise(200'000);
    ASSERT_TRUE(laptop.open());
    ASSERT_NO_FATAL_FAILURE(share(writeFile(host().path("data.bin"), content)));
    ASSERT_TRUE(panel.waitFor(
        "document.querySelector('input:checked')?.labels[0].innerText.includes('Laptop')"));

    Device::click(panel, "document.querySelector('footer .primary')");

    EXPECT_TRUE(panel.waitFor("document.body.dataset.phase === 'sent'"));
    EXPECT_TRUE(waitUntil([&] { return !desk.isRunning(); })) << "its last panel has closed";
    ASSERT_TRUE(laptop.shows("data.bin", "waiting"));
    laptop.press("data.bin", "Download");
    ASSERT_TRUE(laptop.shows("data.bin"));
    EXPECT_TRUE(readFile(laptop.downloaded("data.bin")) == content);
}

TEST_F(SharePanel, ItsSendsComeToTheirEndInTheMainPageToo)
{
    ASSERT_NO_FATAL_FAILURE(openBoth());
    const auto send = [this](const QString& name, qint64 size) {
        QFile::resize(writeFile(host().path(name)), size);
        EXPECT_EQ(desk.startAgain({"--share", host().path(name)}), 0);
        ASSERT_TRUE(panel.attach(desk.debugAddress(), "#/send"));
        ASSERT_TRUE(
            panel.waitFor("document.hasFocus() && document.querySelector('input:checked')"));
        Device::click(panel, "document.querySelector('footer .primary')");
    };

    ASSERT_NO_FATAL_FAILURE(send("small.bin", 100));
    EXPECT_TRUE(desk.shows("small.bin"));
    ASSERT_TRUE(waitUntil([this] { return !panel.isAttached(); }));

    ASSERT_NO_FATAL_FAILURE(send("huge.bin", 524'288'000));
    EXPECT_TRUE(
        panel.waitFor("document.querySelector('.problem')?.textContent.includes('too large')"));
    EXPECT_TRUE(desk.shows("huge.bin", "failed"));
}

TEST_F(SharePanel, ClosesOnAClickOutside)
{
    ASSERT_NO_FATAL_FAILURE(share(writeFile(host().path("data.bin"))));

    clickAt({1590, 890});

    EXPECT_TRUE(waitUntil([&] { return !desk.isRunning(); }));
}
