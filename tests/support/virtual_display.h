#pragma once

#include <sys/types.h>

namespace Testing {

/// An X server and a window manager of this process's own; sets DISPLAY. Needs no application.
class VirtualDisplay
{
public:
    VirtualDisplay();
    ~VirtualDisplay();

    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

private:
    pid_t m_server = 0;
    pid_t m_windowManager = 0;
};

} // namespace Testing
