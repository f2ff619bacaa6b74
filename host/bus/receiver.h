#pragma once

#include "records/content.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <shared_mutex>

namespace Bus {

/// Lets the dispatcher cut off all of its clients at once, wherever their requests have got to.
struct Gate
{
    std::shared_mutex mutex;
    bool closed = false;
};

/// A client's callback. Any thread may deliver to it; the calls never overlap.
class Receiver
{
public:
    Receiver(RawReplyCallback callback, std::shared_ptr<Gate> gate);

    /// Does nothing after a content that is marked done, or once the callback has answered Dead.
    void deliver(int code, const CommunicationContent& content);
    bool isOpen() const { return m_open; }

private:
    const RawReplyCallback m_callback;
    const std::shared_ptr<Gate> m_gate;
    std::mutex m_mutex;
    std::atomic<bool> m_open = true;
};

} // namespace Bus
