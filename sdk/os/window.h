#pragma once

#include <qwindowdefs.h>

/// Requests about top-level windows, of this process or another. GUI thread only; they do nothing
/// where there is no X server.
namespace zvort::os {

/// Puts the window into the layer above all ordinary windows, or takes it out again, which leaves
/// it the highest of the ordinary ones. Neither moves nor resizes it.
void setTopmost(WId window, bool topmost);

/// Asks for the window to lie directly above or below the sibling, without activating it. Some
/// window managers ignore the sibling, and raise or lower the window as far as it goes.
void stackAbove(WId window, WId sibling);
void stackBelow(WId window, WId sibling);

/// The nearest visible window in the stacking order; 0 when there is none.
WId visibleWindowAbove(WId window);
WId visibleWindowBelow(WId window);

/// Whether the window still exists. True where there is no X server to ask.
bool isWindow(WId window);

/// The window that the user works in; 0 when there is none.
WId foregroundWindow();

/// Raises and activates the window as the user's own choice would, whoever has the focus.
void switchToWindow(WId window);

/// Gives the window the keyboard focus. Returns the X server's error code, or 0.
int setFocus(WId window);

/// Makes the window's taskbar entry ask for the user's attention.
void flashWindow(WId window);

/// Does nothing: no freedesktop convention lets a window refuse to be pinned to the taskbar.
void preventPinning(WId window);

/// Whether what lies behind a window can show through it. On X11 that takes a compositor.
bool canBeTranslucent();

} // namespace zvort::os
