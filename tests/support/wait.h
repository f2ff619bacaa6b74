#pragma once

#include <chrono>
#include <functional>

namespace Testing {

/// Runs the event loop until the condition holds; false when it still does not at the deadline.
[[nodiscard]] bool waitUntil(const std::function<bool()>& condition,
                             std::chrono::milliseconds deadline = std::chrono::seconds(20));

/// Runs the application's own event loop, as a program does, for that long at the most: true when
/// something quits it meanwhile. The application's signals are held back, so that aboutToQuit
/// does not end what the test still uses.
[[nodiscard]] bool quitsWithin(std::chrono::milliseconds deadline);

/// Delivers the events that are queued for this thread, deferred deletions included.
void drainEvents();

/// Runs the work on another thread while this one keeps its event loop turning.
void runOffThread(const std::function<void()>& work);

} // namespace Testing
