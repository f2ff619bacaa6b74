/*
 * Shares files through the panel that a host shows when started with "--share", and checks what
 * becomes of them in the panel, on the desk's main page, on the laptop and in the host's process.
 * Both fixtures attach a page driver to the "#/send" page and wait for its focus before they use
 * the real pointer. The second one stops the desk's line to the server partway through the upload,
 * so that a test can act while the send is unfinished. Its tests then release the line and look at
 * the outcome, which makes the order of hold, act and release essential.
 */
#include "tests/e2e/support/fault_run.h"
#include "tests/host/support/transfer_fixture.h"
#include "tests/support/desktop.h"
#include "tests/support/testing.h"

#include <QFile>

#include <limits>

using namespace Testing;

namespace {

struct SharePanel : TwoDevices
{
    // Starts the desk by the share itself, so it must not be running yet; a desk that runs takes
    // its share through startAgain(). The ASSERTs leave only this function, so call it within
    // ASSERT_NO_FATAL_FAILURE.
    void share(const QString& path)
    {
        desk.start({"--share", path});
        ASSERT_TRUE(panel.attach(desk.debugAddress(), "#/send"));
        ASSERT_TRUE(panel.waitFor("document.hasFocus()"));
    }

    // Attached anew for each panel. That it is no longer attached is how the tests notice that a
    // panel has gone.
    PageDriver panel;
};

} // namespace

TEST_F(SharePanel, SendsItsFileToTheTickedDeviceAndCloses)
{
    const QByteArray content = noise(200'000);
    ASSERT_TRUE(laptop.open());
    ASSERT_NO_FATAL_FAILURE(share(writeFile(host().path("data.bin"), content)));
    // The test ticks nothing itself, so this holds only when the panel has ticked the laptop of
    // its own accord.
    ASSERT_TRUE(panel.waitFor(
        "document.querySelector('input:checked')?.labels[0].innerText.includes('Laptop')"));

    Device::click(panel, "document.querySelector('footer .primary')");

    EXPECT_TRUE(panel.waitFor("document.body.dataset.phase === 'sent'"));
    EXPECT_TRUE(waitUntil([&] { return !desk.isRunning(); })) << "its last panel has closed";
    // The desk's process has ended by now, so the bytes cannot come from it directly and have to
    // be fetched by the button.
    ASSERT_TRUE(laptop.shows("data.bin", "waiting"));
    laptop.press("data.bin", "Download");
    ASSERT_TRUE(laptop.shows("data.bin"));
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both files when they differ.
    EXPECT_TRUE(readFile(laptop.downloaded("data.bin")) == content);
}

TEST_F(SharePanel, ItsSendsComeToTheirEndInTheMainPageToo)
{
    ASSERT_NO_FATAL_FAILURE(openBoth());
    const auto send = [this](const QString& name, qint64 size) {
        // Sets the length through the file system, so that even the huge file needs no buffer of
        // its size here.
        QFile::resize(writeFile(host().path(name)), size);
        EXPECT_EQ(desk.startAgain({"--share", host().path(name)}), 0);
        ASSERT_TRUE(panel.attach(desk.debugAddress(), "#/send"));
        ASSERT_TRUE(
            panel.waitFor("document.hasFocus() && document.querySelector('input:checked')"));
        Device::click(panel, "document.querySelector('footer .primary')");
    };

    ASSERT_NO_FATAL_FAILURE(send("small.bin", 100));
    EXPECT_TRUE(desk.shows("small.bin"));
    // The next panel has the same "#/send" address, so the old one must be gone before the driver
    // looks for it.
    ASSERT_TRUE(waitUntil([this] { return !panel.isAttached(); }));

    // 500 * 1024 * 1024 bytes, which the panel is expected to refuse, so it stays open to show the
    // problem.
    ASSERT_NO_FATAL_FAILURE(send("huge.bin", 524'288'000));
    EXPECT_TRUE(
        panel.waitFor("document.querySelector('.problem')?.textContent.includes('too large')"));
    EXPECT_TRUE(desk.shows("huge.bin", "failed"));
    EXPECT_TRUE(desk.check(Device::element("huge.bin") + ".textContent.includes('too large')"));
}

TEST_F(SharePanel, ClosesOnAClickOutside)
{
    ASSERT_NO_FATAL_FAILURE(share(writeFile(host().path("data.bin"))));

    // The point has to lie outside the panel. Nothing computes it, so a panel that is placed or
    // sized differently may need another one.
    clickAt({1590, 890});

    // The host was started for the share alone, so its end shows that the panel has closed.
    EXPECT_TRUE(waitUntil([&] { return !desk.isRunning(); }));
}

namespace {

/// A send panel whose upload stands still on the desk's line to the server until the test lets
/// it go on.
struct SharePanelOnAHeldLine : FaultRun
{
    void share(const QString& name)
    {
        files.insert(name, noise(fileSize));
        const QString path = writeFile(host().path(name), files[name]);
        // Armed before the host gets the file, so that the upload cannot run past the hold point
        // unnoticed.
        deskLine.holdAfter(holdPoint);
        // A running host is handed the file by a second process; otherwise this start becomes the
        // host.
        if (desk.isRunning())
            EXPECT_EQ(desk.startAgain({"--share", path}), 0);
        else
            desk.start({"--share", path});
        ASSERT_TRUE(panel.attach(desk.debugAddress(), "#/send"));
        ASSERT_TRUE(
            panel.waitFor("document.hasFocus() && document.querySelector('input:checked')"));
    }

    /// Shares the file, sends it, and waits until the line holds its upload.
    void sendOnHold(const QString& name)
    {
        ASSERT_NO_FATAL_FAILURE(share(name));
        Device::click(panel, "document.querySelector('footer .primary')");
        // The click only begins the upload. Without this wait a test could close the panel or
        // change the file before any of it is on its way.
        ASSERT_TRUE(waitUntil([&] { return deskLine.isHolding(); }));
    }

    /// Alt+F4 on the panel, through the window manager.
    void closeByWindowManager()
    {
        const QString window = xdotool({"search", "--pid", QString::number(desk.processId()),
                                        "--name", "^send to my device$"})
                                   .trimmed();
        ASSERT_FALSE(window.isEmpty());
        // The keys go to whichever window is active, so "--sync" waits until that is the panel.
        xdotool({"windowactivate", "--sync", window, "key", "--clearmodifiers", "alt+F4"});
        ASSERT_TRUE(waitUntil([&] { return !panel.isAttached(); }));
    }

    /// After a restart the desk lists the file as sent, and the laptop downloads its bytes.
    void expectSentAfterARestart(const QString& name)
    {
        // Also expected to give 0 when the host has already ended by itself, as after the lone
        // panel's send.
        EXPECT_EQ(desk.quit(), 0);
        ASSERT_TRUE(desk.open());
        EXPECT_TRUE(desk.shows(name));
        laptop.press(name, "Download");
        ASSERT_TRUE(laptop.shows(name));
        EXPECT_TRUE(readFile(laptop.downloaded(name)) == files[name]);
    }

    /// Sends a file, changes it while its upload stands still, and expects both pages to say so.
    void expectAChangeOnTheWayIsTold(const std::function<void(const QString&)>& change)
    {
        ASSERT_TRUE(desk.open());
        ASSERT_TRUE(laptop.open());
        ASSERT_NO_FATAL_FAILURE(sendOnHold("changing.bin"));

        change(host().path("changing.bin"));
        // Puts the next hold beyond any size that a file here can reach, which lets the rest of
        // the upload through. It must follow the change, or the upload could finish with the old
        // content.
        deskLine.holdAgainAfter(std::numeric_limits<qint64>::max());

        const QString words = "changed while it was being sent";
        EXPECT_TRUE(panel.waitFor(
            QString("document.querySelector('.problem')?.textContent.includes('%1')").arg(words)));
        EXPECT_TRUE(desk.check(
            QString("%1?.textContent.includes('%2')").arg(Device::element("changing.bin"), words)));
        // Looks once and does not wait, so it comes after the desk has told of the failure.
        EXPECT_FALSE(laptop.messages().contains("changing.bin"));
    }

    // The button's centre on the screen. The sum is right while the page fills its window without
    // a frame and a CSS pixel is a screen pixel.
    QPoint sendButton()
    {
        const QJsonValue centre = panel.evaluate(R"((() => {
            const box = document.querySelector("footer .primary").getBoundingClientRect();
            return [screenX + box.x + box.width / 2, screenY + box.y + box.height / 2].map(Math.round);
        })())");
        return {centre[0].toInt(), centre[1].toInt()};
    }

    PageDriver panel;
};

} // namespace

TEST_F(SharePanelOnAHeldLine, ADoubleClickOnSendSendsOnce)
{
    ASSERT_TRUE(laptop.open());
    ASSERT_NO_FATAL_FAILURE(share("twice.bin"));
    const QPoint button = sendButton();

    // Device::click() makes one click and waits for it, so the pair, 80 ms apart, is sent to the
    // button's place directly.
    xdotool({"mousemove", QString::number(button.x()), QString::number(button.y()), "click",
             "--repeat", "2", "--delay", "80", "1"});
    ASSERT_TRUE(waitUntil([&] { return deskLine.isHolding(); }));
    EXPECT_EQ(panel.evaluate("document.body.dataset.phase"), "sending");
    EXPECT_EQ(panel.evaluate("document.querySelector('.send-status').textContent"), "Sending…");

    deskLine.holdAgainAfter(std::numeric_limits<qint64>::max());
    EXPECT_TRUE(panel.waitFor("document.body.dataset.phase === 'sent'"));
    ASSERT_TRUE(laptop.shows("twice.bin", "waiting"));
    // shows() is content with the first match, so only the whole list reveals a second copy.
    EXPECT_EQ(laptop.messages(), QStringList{"twice.bin"});
}

TEST_F(SharePanelOnAHeldLine, ItsSendGoesOnWhenTheWindowManagerClosesIt)
{
    ASSERT_TRUE(desk.open());
    ASSERT_TRUE(laptop.open());
    ASSERT_NO_FATAL_FAILURE(sendOnHold("closed.bin"));
    ASSERT_NO_FATAL_FAILURE(closeByWindowManager());

    deskLine.holdAgainAfter(std::numeric_limits<qint64>::max());
    ASSERT_TRUE(laptop.shows("closed.bin", "waiting"));
    EXPECT_TRUE(desk.shows("closed.bin"));
    ASSERT_NO_FATAL_FAILURE(expectSentAfterARestart("closed.bin"));
}

TEST_F(SharePanelOnAHeldLine, AloneItKeepsItsHostUntilItsSendIsAnnouncedWhenClosedMidway)
{
    ASSERT_TRUE(laptop.open());
    ASSERT_NO_FATAL_FAILURE(sendOnHold("alone.bin"));
    // The main page that the send made, hidden, goes as soon as the host quits; the process may
    // outlive it, stuck on the held line.
    ASSERT_TRUE(desk.page.attach(desk.debugAddress(), "index.html"));
    ASSERT_NO_FATAL_FAILURE(closeByWindowManager());
    // Well past the time in which a host without windows quits.
    EXPECT_FALSE(waitUntil([&] { return !desk.page.isAttached(); }, std::chrono::seconds(3)));
    // The send is still unfinished here, so the host has stayed for its sake and not because the
    // line was let go.
    ASSERT_TRUE(desk.isRunning() && deskLine.isHolding());

    deskLine.holdAgainAfter(std::numeric_limits<qint64>::max());
    ASSERT_TRUE(laptop.shows("alone.bin", "waiting"));
    EXPECT_TRUE(waitUntil([&] { return !desk.isRunning(); })) << "it has nothing left to do";
    EXPECT_EQ(desk.storedInCloud(), 1) << "it has heard that the cloud has the announcement";
    ASSERT_NO_FATAL_FAILURE(expectSentAfterARestart("alone.bin"));
}

TEST_F(SharePanelOnAHeldLine, SaysThatItsFileChangedOnTheWay)
{
    // The new content has the same length, so the size alone does not give the change away.
    expectAChangeOnTheWayIsTold([](const QString& path) { writeFile(path, noise(fileSize)); });
}

TEST_F(SharePanelOnAHeldLine, SaysSoOfAFileRewrittenInPlaceWithItsTimesSetBack)
{
    expectAChangeOnTheWayIsTold(rewriteInPlace);
}
