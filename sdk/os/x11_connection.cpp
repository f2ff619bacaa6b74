#include "sdk/os/x11_connection.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstring>

namespace zvort::os {

std::unique_ptr<X11Connection> X11Connection::open()
{
    if (QGuiApplication::platformName() != "xcb")
        return nullptr;
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<X11Connection>(new X11Connection(connection, screen));
}

X11Connection* X11Connection::shared()
{
    static const std::unique_ptr<X11Connection> connection = open();
    return connection.get();
}

X11Connection::X11Connection(xcb_connection_t* connection, int screen)
    : m_connection(connection)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (; screen > 0; --screen)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
}

X11Connection::~X11Connection()
{
    xcb_disconnect(m_connection);
}

xcb_atom_t X11Connection::atom(const char* name) const
{
    const auto cookie = xcb_intern_atom(m_connection, false, std::strlen(name), name);
    const XcbPointer<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(m_connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

int X11Connection::errorOf(xcb_void_cookie_t request) const
{
    const XcbPointer<xcb_generic_error_t> error(xcb_request_check(m_connection, request));
    return error ? error->error_code : 0;
}

std::vector<xcb_window_t> X11Connection::rootWindows(const char* property) const
{
    constexpr uint32_t maxCount = 0x10000;
    const auto cookie =
        xcb_get_property(m_connection, false, m_root, atom(property), XCB_ATOM_WINDOW, 0, maxCount);
    const XcbPointer<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(m_connection, cookie, nullptr));
    if (!reply)
        return {};
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    return {windows, windows + xcb_get_property_value_length(reply.get()) / sizeof(xcb_window_t)};
}

void X11Connection::request(xcb_window_t window, const char* type,
                            std::initializer_list<uint32_t> data) const
{
    xcb_client_message_event_t message{
        .response_type = XCB_CLIENT_MESSAGE, .format = 32, .window = window, .type = atom(type)};
    Q_ASSERT(data.size() <= std::size(message.data.data32));
    std::copy(data.begin(), data.end(), message.data.data32);
    xcb_send_event(m_connection, false, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(m_connection);
}

} // namespace zvort::os
