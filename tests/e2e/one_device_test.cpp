#include "tests/e2e/support/device.h"
#include "tests/e2e/support/fault_run.h"
#include "tests/e2e/support/host_dialogs.h"
#include "tests/host/support/transfer_fixture.h"
#include "tests/support/desktop.h"
#include "tests/support/testing.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

using namespace Testing;
using namespace std::chrono_literals;
using testing::ElementsAre;

namespace {

struct OneDevice : ThreeDevices
{
    /// Picks the device in the host's own selector, which takes the keyboard while it is open,
    /// and waits for the file dialog that follows.
    void pickInSelector(const QString& name)
    {
        desk.page.evaluate(R"(void clientAPI.on("event.relvane.deviceselector.onshow",
                                                 () => { window.selectorShown = true; }))");
        Device::click(desk.page, "document.querySelector('.title-bar .devices')");
        desk.choose("Send a file to one device");
        // Keys that came before the selector would go to the page.
        ASSERT_TRUE(desk.check("window.selectorShown"));
        // The selector lists the devices once the cloud has answered, which may take a moment.
        ASSERT_TRUE(waitUntil([&] {
            xdotool({"type", "--delay", "20", name});
            xdotool({"key", "Return"});
            return waitUntil([&] { return !fileDialog().isEmpty(); }, 1s);
        }));
    }

    /// Types the path into the file dialog that the desk has opened.
    void chooseFile(const QString& path)
    {
        xdotool({"windowactivate", "--sync", fileDialog()});
        xdotool({"type", "--delay", "10", path});
        xdotool({"key", "Return"});
    }

    QString fileDialog()
    {
        return xdotool({"search", "--onlyvisible", "--pid", QString::number(desk.processId()),
                        "--name", "^Select File$"})
            .trimmed();
    }
};

/// A desk whose near-field connections to the other two lead through lines that can hold them.
struct ThroughHeldLines : OneDevice
{
    void openAll()
    {
        OneDevice::openAll();
        ASSERT_NO_FATAL_FAILURE(
            leadNearFieldThrough(laptopLine, server, {laptop, "Laptop"}, desk, 2));
        ASSERT_NO_FATAL_FAILURE(
            leadNearFieldThrough(tabletLine, server, {tablet, "Tablet"}, desk, 2));
        laptopLine.holdAfter(2 * mebibyte);
        tabletLine.holdAfter(2 * mebibyte);
    }

    /// Once the file stands still amid its way on the lines, the desk quits and its bus forgets
    /// the task, as when it has lost its own files; the desk is then started again.
    void stopAmidTheFile(const std::vector<Relay*>& lines)
    {
        // An upload waits for the direct transfers.
        ASSERT_TRUE(waitUntil([&] { return std::ranges::all_of(lines, &Relay::isHolding); }));
        EXPECT_EQ(desk.quit(), 0);
        QDir tasks(desk.path("users/local/bus/transfers"));
        ASSERT_TRUE(tasks.exists() && tasks.removeRecursively());
        laptopLine.mend();
        tabletLine.mend();
        ASSERT_TRUE(desk.open());
        ASSERT_TRUE(desk.sees(2));
    }

    Relay laptopLine;
    Relay tabletLine;
};

/// Whether the host has read its cloud configuration, after which its page is told the
/// configured values rather than the defaults.
bool hasConfiguration(const Device& device)
{
    static const QRegularExpression loaded("qvdcomb (has|notify) inited");
    return QString::fromUtf8(readFile(device.path("logs/relvane.log"))).contains(loaded);
}

} // namespace

TEST_F(TwoDevices, AFileIsOfferedToOneDeviceOnlyWhileNearFieldIsOn)
{
    ASSERT_NO_FATAL_FAILURE(
        openBoth(configured(desk, R"({"2047": {"relvane_nearfield_switch": false}})")));
    ASSERT_TRUE(waitUntil([&] { return hasConfiguration(desk); }));

    Device::click(desk.page, "document.querySelector('.title-bar .devices')");
    ASSERT_TRUE(desk.check("document.querySelectorAll('dialog[open] .device-row').length === 2"));
    EXPECT_FALSE(desk.page
                     .evaluate("[...document.querySelectorAll('dialog[open] button')].some((b) => "
                               "b.textContent.startsWith('Send a file to one device'))")
                     .toBool());
}

TEST_F(OneDevice, GetsTheFileThatIsSentToItAndTheOthersDoNot)
{
    ASSERT_NO_FATAL_FAILURE(openAll());
    const QByteArray content = noise(2'000'003);
    const QString path = writeFile(desk.path("only for the laptop.bin"), content);

    ASSERT_NO_FATAL_FAILURE(pickInSelector("Laptop"));
    chooseFile(path);

    ASSERT_TRUE(desk.shows("only for the laptop.bin"));
    EXPECT_TRUE(desk.check(Device::element("only for the laptop.bin")
                           + ".textContent.includes('Only to Laptop')"));
    ASSERT_TRUE(laptop.shows("only for the laptop.bin"));
    EXPECT_TRUE(readFile(laptop.downloaded("only for the laptop.bin")) == content);

    // What the tablet would have had directly it would have before a text sent afterwards.
    desk.write("that was all");
    ASSERT_TRUE(tablet.shows("that was all"));
    EXPECT_FALSE(QFileInfo::exists(tablet.downloaded("only for the laptop.bin")));

    for (Device* device : {&desk, &laptop, &tablet}) {
        EXPECT_EQ(device->quit(), 0);
        ASSERT_TRUE(device->open());
    }
    EXPECT_THAT(desk.messages(), ElementsAre("only for the laptop.bin", "that was all"));
    EXPECT_TRUE(desk.shows("only for the laptop.bin"));
    EXPECT_TRUE(desk.check(Device::element("only for the laptop.bin")
                           + ".textContent.includes('Only to Laptop')"));
    EXPECT_THAT(laptop.messages(), ElementsAre("only for the laptop.bin", "that was all"));
    EXPECT_TRUE(laptop.shows("only for the laptop.bin"));
    EXPECT_THAT(tablet.messages(), ElementsAre("that was all"));
    EXPECT_TRUE(QDir(tablet.path("documents/Ulvex/local")).isEmpty());
}

TEST_F(OneDevice, ThatWasAwayGetsTheFileWhenItIsSentAgainAndTheOthersStillDoNot)
{
    ASSERT_NO_FATAL_FAILURE(openAll());
    const QString path = writeFile(desk.path("for the laptop.bin"), noise(100'003));

    ASSERT_NO_FATAL_FAILURE(pickInSelector("Laptop"));
    EXPECT_EQ(laptop.quit(), 0);
    chooseFile(path);
    ASSERT_TRUE(desk.shows("for the laptop.bin", "failed"));

    ASSERT_TRUE(laptop.open());
    ASSERT_TRUE(desk.sees(2));
    desk.press("for the laptop.bin", "Send again");
    ASSERT_TRUE(desk.shows("for the laptop.bin"));
    ASSERT_TRUE(laptop.shows("for the laptop.bin"));

    desk.write("that was all");
    ASSERT_TRUE(tablet.shows("that was all"));
    EXPECT_THAT(tablet.messages(), ElementsAre("that was all"));
    EXPECT_THAT(desk.messages(), ElementsAre("for the laptop.bin", "that was all"));
}

// A file for all devices, once it has set out directly, is stored with a recipient as one for one
// device is.
TEST_F(ThroughHeldLines, AFileForAllThatStoppedOnEveryWayGoesToEveryDeviceWhenSentAgain)
{
    ASSERT_NO_FATAL_FAILURE(openAll());
    const QByteArray content = noise(8 * mebibyte);
    EXPECT_EQ(desk.startAgain({writeFile(desk.path("for all.bin"), content)}), 0);
    ASSERT_NO_FATAL_FAILURE(stopAmidTheFile({&laptopLine, &tabletLine}));
    ASSERT_TRUE(desk.shows("for all.bin", "failed"));
    EXPECT_FALSE(
        desk.page.evaluate(Device::element("for all.bin") + ".textContent.includes('Only to')")
            .toBool());

    desk.press("for all.bin", "Send again");
    for (Device* device : {&laptop, &tablet}) {
        EXPECT_TRUE(device->shows("for all.bin"));
        EXPECT_TRUE(readFile(device->downloaded("for all.bin")) == content);
    }
    EXPECT_TRUE(desk.shows("for all.bin"));
}

TEST_F(ThroughHeldLines, AFileForOneDeviceWhoseTaskIsLostGoesToItWhenSentAgain)
{
    ASSERT_NO_FATAL_FAILURE(openAll());
    const QByteArray content = noise(8 * mebibyte);
    const QString path = writeFile(desk.path("for the laptop.bin"), content);
    ASSERT_NO_FATAL_FAILURE(pickInSelector("Laptop"));
    chooseFile(path);
    ASSERT_NO_FATAL_FAILURE(stopAmidTheFile({&laptopLine}));
    ASSERT_TRUE(desk.shows("for the laptop.bin", "failed"));

    desk.press("for the laptop.bin", "Send again");
    ASSERT_TRUE(laptop.shows("for the laptop.bin"));
    EXPECT_TRUE(readFile(laptop.downloaded("for the laptop.bin")) == content);
    EXPECT_TRUE(desk.shows("for the laptop.bin"));
    EXPECT_TRUE(desk.check(Device::element("for the laptop.bin")
                           + ".textContent.includes('Only to Laptop')"));

    desk.write("that was all");
    ASSERT_TRUE(tablet.shows("that was all"));
    EXPECT_THAT(tablet.messages(), ElementsAre("that was all"));
}
