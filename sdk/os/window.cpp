#include "sdk/os/window.h"

#include "sdk/os/x11_connection.h"

#include <algorithm>

namespace zvort::os {

namespace {

/// Window managers may refuse a request from an application, but not one made for the user.
constexpr uint32_t forUser = 2;

void setState(WId window, const char* state, bool on)
{
    constexpr uint32_t fromApplication = 1;
    if (const X11Connection* x11 = X11Connection::shared())
        x11->request(window, "_NET_WM_STATE", {on, x11->atom(state), 0, fromApplication});
}

void restack(WId window, xcb_window_t sibling, xcb_stack_mode_t mode)
{
    if (const X11Connection* x11 = X11Connection::shared())
        x11->request(window, "_NET_RESTACK_WINDOW", {forUser, sibling, mode});
}

/// Null for a window that does not exist.
XcbPointer<xcb_get_window_attributes_reply_t> attributesOf(const X11Connection& x11, WId window)
{
    return XcbPointer<xcb_get_window_attributes_reply_t>(xcb_get_window_attributes_reply(
        x11.get(), xcb_get_window_attributes(x11.get(), window), nullptr));
}

WId visibleNeighbour(WId window, xcb_stack_mode_t side)
{
    const X11Connection* x11 = X11Connection::shared();
    if (!x11)
        return 0;
    std::vector<xcb_window_t> stack = x11->rootWindows("_NET_CLIENT_LIST_STACKING"); // bottom first
    if (side == XCB_STACK_MODE_BELOW)
        std::reverse(stack.begin(), stack.end());
    const auto neighbour =
        std::find_if(std::find(stack.begin(), stack.end(), window), stack.end(), [&](WId other) {
            const auto attributes = other == window ? nullptr : attributesOf(*x11, other);
            return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        });
    return neighbour == stack.end() ? 0 : *neighbour;
}

} // namespace

void setTopmost(WId window, bool topmost)
{
    setState(window, "_NET_WM_STATE_ABOVE", topmost);
}

void stackAbove(WId window, WId sibling)
{
    restack(window, sibling, XCB_STACK_MODE_ABOVE);
}

void stackBelow(WId window, WId sibling)
{
    restack(window, sibling, XCB_STACK_MODE_BELOW);
}

WId visibleWindowAbove(WId window)
{
    return visibleNeighbour(window, XCB_STACK_MODE_ABOVE);
}

WId visibleWindowBelow(WId window)
{
    return visibleNeighbour(window, XCB_STACK_MODE_BELOW);
}

bool isWindow(WId window)
{
    const X11Connection* x11 = X11Connection::shared();
    return !x11 || attributesOf(*x11, window);
}

WId foregroundWindow()
{
    const X11Connection* x11 = X11Connection::shared();
    if (!x11)
        return 0;
    const std::vector<xcb_window_t> active = x11->rootWindows("_NET_ACTIVE_WINDOW");
    return active.empty() ? 0 : active.front();
}

void switchToWindow(WId window)
{
    if (const X11Connection* x11 = X11Connection::shared())
        x11->request(window, "_NET_ACTIVE_WINDOW", {forUser, XCB_CURRENT_TIME});
}

int setFocus(WId window)
{
    const X11Connection* x11 = X11Connection::shared();
    if (!x11)
        return 0;
    return x11->errorOf(
        xcb_set_input_focus_checked(x11->get(), XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME));
}

void flashWindow(WId window)
{
    setState(window, "_NET_WM_STATE_DEMANDS_ATTENTION", true);
}

void preventPinning(WId) {}

bool canBeTranslucent()
{
    const X11Connection* x11 = X11Connection::shared();
    if (!x11)
        return true;
    const XcbPointer<xcb_get_selection_owner_reply_t> compositor(xcb_get_selection_owner_reply(
        x11->get(), xcb_get_selection_owner(x11->get(), x11->atom("_NET_WM_CM_S0")), nullptr));
    return compositor && compositor->owner != XCB_WINDOW_NONE;
}

} // namespace zvort::os
