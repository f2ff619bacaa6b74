#pragma once

#include <QtGlobal>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace zvort::os {

struct FreeMemory
{
    void operator()(void* memory) const { std::free(memory); }
};

/// A reply or an event, which xcb allocates with malloc.
template<typename T>
using XcbPointer = std::unique_ptr<T, FreeMemory>;

/// A connection to the X server, apart from Qt's. Private to this library; GUI thread only.
class X11Connection
{
public:
    /// Null when the application does not run on X11.
    static std::unique_ptr<X11Connection> open();

    /// The connection for requests that expect no events; null as above.
    static X11Connection* shared();

    ~X11Connection();
    Q_DISABLE_COPY_MOVE(X11Connection)

    xcb_connection_t* get() const { return m_connection; }
    xcb_window_t root() const { return m_root; }
    xcb_atom_t atom(const char* name) const;

    /// Waits for the outcome of a checked request: its error code, or 0.
    int errorOf(xcb_void_cookie_t request) const;

    /// The value of a property of the root window that holds windows.
    std::vector<xcb_window_t> rootWindows(const char* property) const;

    /// Asks the window manager to do something with a window; takes up to five values.
    void request(xcb_window_t window, const char* type, std::initializer_list<uint32_t> data) const;

private:
    X11Connection(xcb_connection_t* connection, int screen);

    xcb_connection_t* const m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
};

} // namespace zvort::os
