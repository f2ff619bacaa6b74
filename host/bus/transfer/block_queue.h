#pragma once

#include <QByteArray>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace Bus {

/// Passes the blocks of a file from one thread to another, a few at a time, so that the disk and
/// the connection work at once. Its buffers are kept from block to block, so the heap stays still.
///
/// One thread fills blocks and the other takes them. Either may close it, which wakes the other.
class BlockQueue
{
public:
    BlockQueue(int depth, int blockSize);

    /// An empty buffer with room for a block, once one is free; null when the queue is closed.
    QByteArray* vacant();
    /// Hands the buffer that `vacant` gave on to the other thread.
    void publish();
    /// Tells the other thread that no more blocks come after those published.
    void end();

    /// The oldest block that is published, once there is one; null after the last one and when
    /// the queue is closed.
    const QByteArray* next();
    /// Gives back the block that `next` gave.
    void release();

    void close();

private:
    std::mutex m_guard;
    std::condition_variable m_changed;
    std::vector<QByteArray> m_buffers;
    size_t m_first = 0; ///< The oldest published block, held by the taking thread until released.
    size_t m_published = 0;
    bool m_ended = false;
    bool m_closed = false;
};

} // namespace Bus
