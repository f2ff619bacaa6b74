#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace zvort::os {

class X11Connection;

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
    void readEvents();

    const std::unique_ptr<X11Connection> m_x11;
    const std::function<void()> m_onButtonPress;
    const std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace zvort::os
