/*
 * Runs the host window in this process and its dialog in a second one, on a desktop whose stacking
 * order and focus are read back. The fixture's open() brings up the host window, the placeholder
 * that blocks it and the dialog, and waits for each to get the focus before it goes on. The tests
 * then cover, raise, close or kill one of the parties. Most of them finish by checking that a
 * click reaches the host window again.
 */
#include "modal/placeholder.h"
#include "sdk/os/window.h"
#include "tests/modal/wiring.h"
#include "tests/support/desktop.h"
#include "tests/support/testing.h"

using namespace std::chrono_literals;
using namespace Testing;
namespace os = zvort::os;

namespace {

// The host window spans 100 to 700 across and 100 to 500 down. The dialog begins at (400, 300) and
// the covering window at (450, 350), so this point lies outside both.
constexpr QPoint onHostOnly(200, 200);

struct HostWindow : QWidget
{
    void mousePressEvent(QMouseEvent*) override { ++inputs; }
    void keyPressEvent(QKeyEvent*) override { ++inputs; }

    int inputs = 0;
};

bool getsFocus(WId window)
{
    return waitUntil([=] {
        // The two answers can differ for a moment while a window is being activated, so both must
        // name the window.
        return os::foregroundWindow() == window && xdotool({"getwindowfocus"}).toULong() == window;
    });
}

/// A host window in this process, blocked by the dialog of a second one.
class ModalAcrossProcesses : public testing::Test
{
protected:
    ~ModalAcrossProcesses() override
    {
        // A test that stopped halfway leaves the second process running. It must be gone before
        // the QProcess is destroyed.
        client.kill();
        client.waitForFinished();
    }

    /// Shows one window after the other, so that each test starts from the same stacking order.
    void open(const QString& mode = "follow")
    {
        // A failed assertion in here leaves just this function, which is why the tests wrap the
        // call in ASSERT_NO_FATAL_FAILURE.
        hostWindow.setGeometry(100, 100, 600, 400);
        hostWindow.show();
        ASSERT_TRUE(getsFocus(hostWindow.winId()));

        server.emplace(host().path("modal"),
                       KWindowCommunicatorServer::Options{.host = &hostWindow,
                                                          .needWaitingEventLoop = true,
                                                          .follow = mode == "follow",
                                                          .windowModal = true});
        server->window->ensureModalWidget();
        const auto* widget = hostWindow.findChild<KModWidget*>();
        placeholder = widget->winId();
        QObject::connect(widget, &KModWidget::modWidgetActive, [this] { ++activations; });
        ASSERT_TRUE(waitUntil([this] { return activations > 0; }));
        ASSERT_TRUE(getsFocus(placeholder));

        client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        client.start(builtPath("testbin/modal_dialog"), {host().path("modal"), mode});
        ASSERT_TRUE(waitUntil([this] { return client.canReadLine(); }));
        // The second process prints its window handle as its first line.
        dialog = client.readLine().trimmed().toULong();
        // The dialog can be visible before its connection stands, and the tests need both.
        ASSERT_TRUE(waitUntil([] { return host().log.contains("CONN_INIT"); }));
        ASSERT_TRUE(dialogComesForward());
    }

    bool dialogComesForward() const
    {
        return waitUntil([this] { return os::visibleWindowAbove(placeholder) == dialog; })
               && getsFocus(dialog);
    }

    /// Puts a third window over the two, as when the user turns to something else.
    void cover()
    {
        // Overlaps the dialog's lower right part but leaves the free spot of the host window
        // uncovered.
        otherWindow.setGeometry(450, 350, 600, 400);
        otherWindow.show();
        ASSERT_TRUE(
            waitUntil([this] { return os::visibleWindowAbove(dialog) == otherWindow.winId(); }));
        ASSERT_TRUE(getsFocus(otherWindow.winId()));
    }

    bool clientEndsWell()
    {
        // The exit code is part of the check: the second process reports a failure if its dialog
        // is still visible when the connection has ended.
        return waitUntil([this] { return client.state() == QProcess::NotRunning; })
               && client.exitStatus() == QProcess::NormalExit && client.exitCode() == EXIT_SUCCESS;
    }

    void expectHostWindowFreed()
    {
        ASSERT_TRUE(waitUntil([this] { return server->isFinished(); }));
        // Nothing may have reached the host window while it was blocked. One click must then
        // arrive exactly once.
        EXPECT_EQ(hostWindow.inputs, 0);
        clickAt(onHostOnly);
        EXPECT_TRUE(waitUntil([this] { return hostWindow.inputs == 1; }));
    }

    HostWindow hostWindow;
    QWidget otherWindow;
    // Built in open(), since the mode differs between tests. Being declared after the host window,
    // it is destroyed before it.
    std::optional<ServerEnds> server;
    QProcess client;
    WId placeholder = 0;
    WId dialog = 0;
    int activations = 0;
};

} // namespace

TEST_F(ModalAcrossProcesses, DialogTakesTheInputUntilItsResultArrives)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(cover());
    // The click falls on the blocked host window, and what comes to the front must be the dialog.
    clickAt(onHostOnly);
    ASSERT_TRUE(dialogComesForward());
    EXPECT_EQ(os::visibleWindowAbove(dialog), 0U);

    // The keys go to whichever window has the focus, so the dialog must have come forward first.
    // Return closes it with "ok" as the result.
    xdotool({"key", "o", "k", "Return"});
    ASSERT_TRUE(clientEndsWell());
    server->loop->wait(10ms);
    EXPECT_EQ(server->loop->result(), "ok");
    expectHostWindowFreed();
}

TEST_F(ModalAcrossProcesses, DialogFollowsAHostWindowThatIsRaisedWithoutTheFocus)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(cover());
    // Raising changes the stacking order but not the focus, so the host side cannot rely on a
    // change of focus to notice it.
    xdotool({"windowraise", QString::number(hostWindow.winId())});
    EXPECT_TRUE(dialogComesForward());
}

TEST_F(ModalAcrossProcesses, DialogThatDoesNotFollowIsClosedWhenTheHostWindowIsActivated)
{
    ASSERT_NO_FATAL_FAILURE(open("close"));
    xdotool({"windowactivate", QString::number(hostWindow.winId())});
    EXPECT_TRUE(clientEndsWell());
    expectHostWindowFreed();
}

TEST_F(ModalAcrossProcesses, PlaceholderGoesBelowAnActivatedDialog)
{
    ASSERT_NO_FATAL_FAILURE(open("close"));
    xdotool({"windowraise", QString::number(hostWindow.winId())});
    // Nothing lies above the placeholder now, so the dialog is no longer on top of it.
    ASSERT_TRUE(waitUntil([this] { return os::visibleWindowAbove(placeholder) == 0; }));

    // The message is handed over directly, as if the dialog had reported its activation. The
    // placeholder must end up right below the dialog.
    server->window->handleMsg(QString("msgType=24&wid=%1").arg(dialog));
    EXPECT_TRUE(waitUntil([this] { return os::visibleWindowBelow(dialog) == placeholder; }));
}

TEST_F(ModalAcrossProcesses, KilledClientFreesTheHostWindow)
{
    ASSERT_NO_FATAL_FAILURE(open());
    // A killed process sends no result, so the waiting loop has to end as timed out.
    client.kill();
    server->loop->wait(10ms);
    EXPECT_TRUE(server->loop->isTimedOut());
    expectHostWindowFreed();
}

TEST_F(ModalAcrossProcesses, VanishedDialogFreesTheHostWindow)
{
    ASSERT_NO_FATAL_FAILURE(open());
    // This time the window goes without a result from the user. The log line with the dialog's
    // handle shows that the host side noticed the loss.
    xdotool({"windowclose", QString::number(dialog)});
    expectHostWindowFreed();
    EXPECT_TRUE(host().log.contains(QString("WIN_CLOSED client:%1").arg(dialog)));
}

TEST_F(ModalAcrossProcesses, VanishedPlaceholderClosesTheDialogAndFreesTheHostWindow)
{
    ASSERT_NO_FATAL_FAILURE(open());
    // The loss on the host side must reach the other process too: its dialog has to close in the
    // regular way, with a successful exit code.
    xdotool({"windowclose", QString::number(placeholder)});
    EXPECT_TRUE(clientEndsWell());
    expectHostWindowFreed();
}
