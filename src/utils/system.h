#pragma once

#include <qwindowdefs.h>

#include <string>

/// What the module asks of the operating system and of the suite's other processes.
namespace KUtils {

/// A flag that exists but cannot be opened counts as offline. Any thread.
bool isNetworkOffline();

/// Whether the suite's web-UI framework runs; a flag that cannot be opened counts as no.
bool isSolvaInstanceExist();

/// Whether the main panel has to make way while the host shows a pane. No host asks for that.
constexpr bool shouldHidePanelForHostPane()
{
    return false;
}

/// Empty: this platform has no such folder.
std::wstring getSystemDirectory();

void setWindowPreventPinning(WId window);

} // namespace KUtils

/// False for every version: this is not Windows.
constexpr bool IsWindowsVersionOrGreater(int /*major*/, int /*minor*/, int /*servicePack*/)
{
    return false;
}

constexpr bool IsWindows7OrGreater()
{
    return IsWindowsVersionOrGreater(6, 1, 0);
}
