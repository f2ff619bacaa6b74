/*
 * A ring of reusable byte buffers links one filling thread to one taking thread. The filler calls
 * vacant and then publish, the taker next and then release; both waits and each change of state
 * share one mutex and one condition variable.
 */
#include "host/bus/transfer/block_queue.h"

namespace Bus {

BlockQueue::BlockQueue(int depth, int blockSize)
    : m_buffers(size_t(depth))
{
    for (QByteArray& buffer : m_buffers)
        buffer.reserve(blockSize);
}

QByteArray* BlockQueue::vacant()
{
    std::unique_lock lock(m_guard);
    m_changed.wait(lock, [this] { return m_closed || m_published < m_buffers.size(); });
    if (m_closed)
        return nullptr;
    // The free buffer follows the published ones in the ring: with 4 buffers, m_first 3 and 2
    // published, it is (3 + 2) % 4 = 1.
    QByteArray& buffer = m_buffers[(m_first + m_published) % m_buffers.size()];
    buffer.resize(0);
    return &buffer;
}

void BlockQueue::publish()
{
    const std::lock_guard lock(m_guard);
    ++m_published;
    m_changed.notify_all();
}

void BlockQueue::end()
{
    const std::lock_guard lock(m_guard);
    m_ended = true;
    m_changed.notify_all();
}

const QByteArray* BlockQueue::next()
{
    std::unique_lock lock(m_guard);
    m_changed.wait(lock, [this] { return m_closed || m_ended || m_published > 0; });
    // After end, blocks still published are handed out before null comes; after close they are
    // not.
    if (m_closed || m_published == 0)
        return nullptr;
    return &m_buffers[m_first];
}

void BlockQueue::release()
{
    const std::lock_guard lock(m_guard);
    m_first = (m_first + 1) % m_buffers.size();
    --m_published;
    m_changed.notify_all();
}

void BlockQueue::close()
{
    const std::lock_guard lock(m_guard);
    m_closed = true;
    m_changed.notify_all();
}

} // namespace Bus
