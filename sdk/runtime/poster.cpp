#include "sdk/runtime/poster.h"

#include <QThread>

#include <mutex>

namespace zvort {

struct Poster::State
{
    ~State() { QObject::disconnect(watch); }

    std::mutex mutex;
    QObject* owner = nullptr;
    QMetaObject::Connection watch;
};

Poster::Poster(QObject* owner)
{
    if (!owner)
        return;
    m_state = std::make_shared<State>();
    m_state->owner = owner;
    // QObject emits destroyed() before it discards its posted events. Taking the mutex there means
    // that an event is either posted in time to be discarded, or not posted at all.
    m_state->watch = QObject::connect(owner, &QObject::destroyed, [weak = std::weak_ptr(m_state)] {
        if (const auto state = weak.lock()) {
            const std::lock_guard lock(state->mutex);
            state->owner = nullptr;
        }
    });
}

bool Poster::post(std::function<void()> work) const
{
    if (!m_state)
        return false;
    const std::lock_guard lock(m_state->mutex);
    return m_state->owner
           && QMetaObject::invokeMethod(m_state->owner, std::move(work), Qt::QueuedConnection);
}

bool Poster::dispatch(std::function<void()> work) const
{
    if (!m_state)
        return false;
    std::unique_lock lock(m_state->mutex);
    const bool isOwnersThread =
        m_state->owner && m_state->owner->thread() == QThread::currentThread();
    lock.unlock();

    if (!isOwnersThread)
        return post(std::move(work));
    work();
    return true;
}

bool Poster::isAlive() const
{
    if (!m_state)
        return false;
    const std::lock_guard lock(m_state->mutex);
    return m_state->owner != nullptr;
}

} // namespace zvort
