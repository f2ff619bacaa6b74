#pragma once

#include <qwindowdefs.h>

/// Requests about top-level windows, of this process or another. GUI thread only; they do nothing
/// where there is no X server.
namespace zvort::os {

/// Puts the window into the layer above all ordinary windows, or takes it out again, which leaves
/// it the highest of the ordinary ones. Neither moves nor resizes it.
void setTopmost(WId window, bool topmost);

/// Makes the window's taskbar entry ask for the user's attention.
void flashWindow(WId window);

/// Does nothing: no freedesktop convention lets a window refuse to be pinned to the taskbar.
void preventPinning(WId window);

/// Whether what lies behind a window can show through it. On X11 that takes a compositor.
bool canBeTranslucent();

} // namespace zvort::os
