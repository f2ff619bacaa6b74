#include "sdk/os/x11_event_reader.h"

namespace zvort::os {

X11EventReader::X11EventReader(std::unique_ptr<X11Connection> x11, Handler onEvent)
    : m_x11(std::move(x11))
    , m_onEvent(std::move(onEvent))
    , m_notifier(xcb_get_file_descriptor(m_x11->get()), QSocketNotifier::Read)
{
    QObject::connect(&m_notifier, &QSocketNotifier::activated, [this] { readEvents(); });
    // Events that came in with an earlier reply have left the socket already.
    post([this] { readEvents(); });
}

void X11EventReader::post(std::function<void()> work)
{
    QMetaObject::invokeMethod(&m_notifier, std::move(work), Qt::QueuedConnection);
}

void X11EventReader::readEvents()
{
    while (const XcbPointer<xcb_generic_event_t> event{xcb_poll_for_event(m_x11->get())})
        m_onEvent(event.get());
    if (xcb_connection_has_error(m_x11->get()))
        m_notifier.setEnabled(false);
}

} // namespace zvort::os
