#include "sdk/os/mouse_hook.h"

#include "tests/support/desktop.h"
#include "tests/support/testing.h"

#include <QWidget>

using namespace Testing;
using zvort::os::MouseHook;

namespace {

struct PressCounter : QWidget
{
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    int presses = 0;
};

} // namespace

TEST(MouseHook, SeesPressesAnywhereAndSwallowsNone)
{
    PressCounter window;
    window.setGeometry(100, 100, 200, 200);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
    int seen = 0;
    const auto hook = MouseHook::install([&] { ++seen; });
    ASSERT_TRUE(hook);

    constexpr int wheelUp = 4;
    clickAt({200, 200}, wheelUp);
    clickAt({200, 200});
    clickAt({900, 700});

    EXPECT_TRUE(waitUntil([&] { return seen >= 2 && window.presses == 1; }));
    drainEvents();
    EXPECT_EQ(seen, 2);
}

TEST(MouseHook, MayBeDestroyedByItsOwnCallback)
{
    std::unique_ptr<MouseHook> hook;
    hook = MouseHook::install([&] { hook.reset(); });
    ASSERT_TRUE(hook);

    xdotool({"mousemove", "900", "700", "click", "--repeat", "3", "--delay", "0", "1"});

    EXPECT_TRUE(waitUntil([&] { return !hook; }));
}
