#include "sdk/os/window_watch.h"

#include "sdk/os/window.h"
#include "sdk/os/x11_event_reader.h"

namespace zvort::os {

namespace {

/// Frames are children of the root window, and the foreground window is one of its properties.
bool selectRootEvents(const X11Connection& x11)
{
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    return !x11.errorOf(
        xcb_change_window_attributes_checked(x11.get(), x11.root(), XCB_CW_EVENT_MASK, &events));
}

/// The window itself when it has no frame.
xcb_window_t frameOf(const X11Connection& x11, xcb_window_t window)
{
    const XcbPointer<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(x11.get(), xcb_query_tree(x11.get(), window), nullptr));
    return tree && tree->parent != x11.root() ? frameOf(x11, tree->parent) : window;
}

bool changesPosition(const X11Connection& x11, const xcb_generic_event_t* event, WId window)
{
    return event->response_type == XCB_CONFIGURE_NOTIFY
           && reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window
                  == frameOf(x11, window);
}

bool changesProperty(const xcb_generic_event_t* event, xcb_atom_t property)
{
    return event->response_type == XCB_PROPERTY_NOTIFY
           && reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom == property;
}

} // namespace

std::unique_ptr<WindowWatch> WindowWatch::install(WId window, Callback onMessage)
{
    std::unique_ptr<X11Connection> x11 = X11Connection::open();
    if (!x11 || !selectRootEvents(*x11))
        return nullptr;
    return std::unique_ptr<WindowWatch>(
        new WindowWatch(std::move(x11), window, std::move(onMessage)));
}

WindowWatch::WindowWatch(std::unique_ptr<X11Connection> x11, WId window, Callback onMessage)
    : m_onMessage(std::move(onMessage))
{
    const auto onEvent = [this, window, &connection = *x11,
                          foreground = x11->atom("_NET_ACTIVE_WINDOW")](const auto* event) {
        if (changesPosition(connection, event, window)) {
            post(WindowMessage::PositionChanging);
        } else if (changesProperty(event, foreground) && foregroundWindow() == window) {
            post(WindowMessage::PositionChanging);
            post(WindowMessage::Activated);
        }
    };
    m_reader = std::make_unique<X11EventReader>(std::move(x11), onEvent);
}

WindowWatch::~WindowWatch() = default;

void WindowWatch::post(WindowMessage message)
{
    m_reader->post([onMessage = m_onMessage, message] { onMessage(message); });
}

} // namespace zvort::os
