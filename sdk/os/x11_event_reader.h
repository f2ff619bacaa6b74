#pragma once

#include "sdk/os/x11_connection.h"

#include <QSocketNotifier>

#include <functional>

namespace zvort::os {

/// Reads the events that a connection has selected. Private to this library; GUI thread only.
class X11EventReader
{
public:
    using Handler = std::function<void(const xcb_generic_event_t*)>;

    X11EventReader(std::unique_ptr<X11Connection> x11, Handler onEvent);

    /// Runs the work later, unless the reader is gone by then. A handler calls out through this,
    /// so that the reader is not in the middle of anything when the callee destroys it.
    void post(std::function<void()> work);

private:
    void readEvents();

    const std::unique_ptr<X11Connection> m_x11;
    const Handler m_onEvent;
    QSocketNotifier m_notifier;
};

} // namespace zvort::os
