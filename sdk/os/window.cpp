#include "sdk/os/window.h"

#include "sdk/os/x11_connection.h"

namespace zvort::os {

namespace {

void setState(WId window, const char* state, bool on)
{
    constexpr uint32_t fromApplication = 1;
    if (const X11Connection* x11 = X11Connection::shared())
        x11->request(window, "_NET_WM_STATE", {on, x11->atom(state), 0, fromApplication});
}

} // namespace

void setTopmost(WId window, bool topmost)
{
    setState(window, "_NET_WM_STATE_ABOVE", topmost);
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
