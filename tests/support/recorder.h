/*
 * Keeps items under one mutex and hands them out as copies, so that a reader works on a snapshot
 * while other threads go on appending.
 */
#pragma once

#include <QList>

#include <mutex>

namespace Testing {

/// A list that any thread may append to while the test reads it.
template<typename Item>
class Recorder
{
public:
    void add(const Item& item)
    {
        const std::lock_guard lock(m_mutex);
        m_items.append(item);
    }

    void clear()
    {
        const std::lock_guard lock(m_mutex);
        m_items.clear();
    }

    QList<Item> all() const
    {
        const std::lock_guard lock(m_mutex);
        return m_items;
    }

    template<typename Predicate>
    QList<Item> where(Predicate matches) const
    {
        QList<Item> found;
        // all() has released the lock by the time the predicate runs, so a predicate may use this
        // recorder without a deadlock.
        for (const Item& item : all()) {
            if (matches(item))
                found.append(item);
        }
        return found;
    }

    int size() const { return all().size(); }

private:
    mutable std::mutex m_mutex;
    QList<Item> m_items;
};

} // namespace Testing
