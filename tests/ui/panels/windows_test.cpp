#include "tests/support/desktop.h"
#include "tests/ui/panels/panel_fixture.h"
#include "ui/send_panel/shadow_widget.h"

#include <QWindow>

using namespace Testing;

namespace {

enum Button { Left = 1, Right = 3 };

/// On a real X server, with a real window manager and pointer.
struct PanelWindows : PanelTest
{
    static void waitUntilActive(const QWidget* window)
    {
        ASSERT_TRUE(waitUntil([&] {
            return window->windowHandle()->isExposed() && QApplication::activeWindow() == window;
        }));
    }

    static void movePointer(QPoint to)
    {
        xdotool({"mousemove", QString::number(to.x()), QString::number(to.y())});
    }

    static void drag(QPoint from, QPoint by, Button button)
    {
        movePointer(from);
        xdotool({"mousedown", QString::number(button)});
        movePointer(from + by);
        xdotool({"mouseup", QString::number(button)});
    }

    KRelvanePanelWidget* showMainPanel()
    {
        KRelvanePanelWidget* panel = createMainPanel();
        panel->move(100, 100);
        panel->showPanel(true, "test");
        waitUntilActive(panel);
        return panel;
    }

    QPointer<KSendMyDevicePanel> openAt(int x)
    {
        const auto panel = openSendPanel({{"posX", x}, {"posY", 100}});
        waitUntilActive(panel);
        return panel;
    }

    static bool closes(const QPointer<KSendMyDevicePanel>& panel)
    {
        return waitUntil([&] { return !panel || !panel->isVisible(); });
    }
};

TEST_F(PanelWindows, APressClosesTheSendPanelsThatItIsOutsideOf)
{
    const auto first = openAt(400);
    const auto second = openAt(900);

    clickAt(second->geometry().center());
    ASSERT_TRUE(closes(first));
    EXPECT_TRUE(second && second->isVisible());

    clickAt({1500, 800}, Right);
    ASSERT_TRUE(closes(second));

    // The hook went with the last panel, and comes back with the next.
    const auto third = openAt(400);
    clickAt({1500, 800});
    EXPECT_TRUE(closes(third));
}

TEST_F(PanelWindows, TheShadowFollowsASendPanelThatIsDraggedByTheLeftButton)
{
    const auto panel = openAt(600);
    const QWidget* shadow = windows<KSendMyDeviceShadowWidget>().first();
    const QRect start = panel->geometry();

    drag(start.center(), {5, 5}, Right);
    drag(start.center(), {60, 40}, Left);
    const QRect end = start.translated(60, 40);
    EXPECT_TRUE(waitUntil(
        [&] { return panel->geometry() == end && shadow->geometry() == end + (QMargins() + 22); }));

    panel->hide();
    EXPECT_FALSE(shadow->isVisible());
    panel->showPanel();
    EXPECT_TRUE(shadow->isVisible());
}

TEST_F(PanelWindows, TheMainPageCanMoveAndMinimizeItsWindow)
{
    setPageScript(R"(
        addEventListener("mousedown", () => clientAPI.call("", "startWindowDrag"));
        addEventListener("mousemove", () => clientAPI.call("relvane", "setWebFocus"), { once: true });
        clientAPI.on("minimize", () => clientAPI.call("", "minimizeWindow"));
    )");
    KRelvanePanelWidget* panel = showMainPanel();
    pageReady();
    int replies = 0;
    QObject::connect(page->root(), &KxWebViewAsynJSObject::resultPublished, page.get(),
                     [&] { ++replies; });

    // The engine ignores the mouse until it has drawn the page.
    QPoint pointer(300, 120);
    ASSERT_TRUE(waitUntil([&] {
        pointer.rx() ^= 1;
        movePointer(pointer);
        return replies == 1;
    }));
    xdotool({"mousedown", "1"});
    ASSERT_TRUE(waitUntil([&] { return replies == 2; }));
    movePointer(pointer + QPoint(50, 30));
    xdotool({"mouseup", "1"});
    movePointer({400, 400});
    EXPECT_TRUE(waitUntil([&] { return panel->pos() == QPoint(150, 130); }));

    page->root()->sendPageEvent("minimize", QString());
    EXPECT_TRUE(waitUntil([&] { return !panel->windowHandle()->isExposed(); }));
    manager->showRelvane("test", {});
    waitUntilActive(panel);
    EXPECT_EQ(panel->pos(), QPoint(150, 130));
}

TEST_F(PanelWindows, AnInactiveMainPanelComesForwardOnlyWhenForced)
{
    KRelvanePanelWidget* panel = showMainPanel();
    EXPECT_FALSE(manager->isPanelActive());
    pageReady();
    EXPECT_TRUE(manager->isPanelActive());

    QWidget other;
    other.show();
    other.activateWindow();
    waitUntilActive(&other);
    EXPECT_FALSE(manager->isPanelActive());
    EXPECT_EQ(page->events.last().name, "event.softbuss.deactivate.panel");
    EXPECT_EQ(page->events.last().payload, "");

    panel->showPanel(false, "test");
    EXPECT_EQ(xdotool({"getactivewindow"}).toULongLong(), other.winId());

    panel->showPanel(true, "test");
    waitUntilActive(panel);
    EXPECT_TRUE(manager->isPanelActive());
    EXPECT_EQ(page->events.last().name, "event.softbuss.activate.panel");
}

} // namespace
