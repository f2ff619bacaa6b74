#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

namespace zvort::os {

class X11Connection;
class X11EventReader;

/// Sees every mouse button press on the desktop for as long as it lives, and swallows none.
/// Turning the wheel is not a press. GUI thread only.
class MouseHook
{
public:
    /// Null when the desktop cannot be watched. The callback may destroy the hook.
    static std::unique_ptr<MouseHook> install(std::function<void()> onButtonPress);

    ~MouseHook();
    Q_DISABLE_COPY_MOVE(MouseHook)

private:
    MouseHook(std::unique_ptr<X11Connection> x11, std::function<void()> onButtonPress);

    std::unique_ptr<X11EventReader> m_reader;
};

} // namespace zvort::os
