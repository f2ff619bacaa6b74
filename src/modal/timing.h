#pragma once

#include <chrono>

namespace Modal {

/// The pace of the two socket ends.
struct Timing
{
    /// Both the wait for one connection attempt and the pause before the next.
    std::chrono::milliseconds connectAttempt{500};
    /// From the answer to a heartbeat until the next heartbeat.
    std::chrono::milliseconds heartbeatPause{1000};
    /// How long the client waits for that answer.
    std::chrono::milliseconds heartbeatAnswer{3000};
    /// How often the server looks for clients that are gone or silent.
    std::chrono::milliseconds clientCheck{1000};
    /// How long a client may be silent.
    std::chrono::seconds clientSilence{5};
    /// How often either side checks that its window still exists.
    std::chrono::milliseconds windowCheck{10000};
    /// How long the last message may take to be written.
    std::chrono::milliseconds lastWrite{10000};
};

} // namespace Modal
