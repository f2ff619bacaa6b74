#pragma once

#include <qwindowdefs.h>

#include <functional>
#include <memory>

namespace zvort::os {

class X11Connection;
class X11EventReader;

enum class WindowMessage {
    /// The window is being moved, resized, restacked or activated.
    PositionChanging,
    /// The window is the foreground window now. Always follows a PositionChanging.
    Activated,
};

/// Tells what the window manager does to a top-level window. The window's own native events do not
/// say, since what gets restacked is the frame around it. GUI thread only.
class WindowWatch
{
public:
    using Callback = std::function<void(WindowMessage)>;

    /// Null where there is no X server.
    static std::unique_ptr<WindowWatch> install(WId window, Callback onMessage);

    ~WindowWatch();
    Q_DISABLE_COPY_MOVE(WindowWatch)

private:
    WindowWatch(std::unique_ptr<X11Connection> x11, WId window, Callback onMessage);

    void post(WindowMessage message);

    const Callback m_onMessage;
    std::unique_ptr<X11EventReader> m_reader;
};

} // namespace zvort::os
