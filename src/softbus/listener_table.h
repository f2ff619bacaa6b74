#pragma once

#include "softbus/callbacks.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace SoftBus {

/// Listeners by key, for use from any thread. None is called or destroyed under the lock, so a
/// listener may come back to the table. A key stays when its last listener has gone.
template<typename Key, typename Notice>
class ListenerTable
{
public:
    /// True when the key is new.
    bool add(const Key& key, Listener<Notice> listener)
    {
        auto shared = std::make_shared<Listener<Notice>>(std::move(listener));
        const std::lock_guard lock(m_mutex);
        const auto [entry, isNew] = m_listeners.try_emplace(key);
        entry->second.push_back(std::move(shared));
        return isNew;
    }

    /// Calls the key's listeners in the order of their addition, and removes those that are done.
    void notify(const Key& key, int code, const Notice& notice)
    {
        for (const auto& listener : listenersOf(key)) {
            if ((*listener)(code, notice) == CobLifeState::Dead)
                remove(key, listener);
        }
    }

    /// In ascending order.
    std::vector<Key> keys() const
    {
        const std::lock_guard lock(m_mutex);
        std::vector<Key> keys;
        keys.reserve(m_listeners.size());
        for (const auto& entry : m_listeners)
            keys.push_back(entry.first);
        return keys;
    }

    void clear()
    {
        std::map<Key, List> dropped;
        const std::lock_guard lock(m_mutex);
        dropped.swap(m_listeners);
    }

private:
    using List = std::vector<std::shared_ptr<Listener<Notice>>>;

    List listenersOf(const Key& key) const
    {
        const std::lock_guard lock(m_mutex);
        const auto entry = m_listeners.find(key);
        return entry == m_listeners.end() ? List() : entry->second;
    }

    void remove(const Key& key, const typename List::value_type& listener)
    {
        const std::lock_guard lock(m_mutex);
        if (const auto entry = m_listeners.find(key); entry != m_listeners.end())
            std::erase(entry->second, listener);
    }

    mutable std::mutex m_mutex;
    std::map<Key, List> m_listeners;
};

} // namespace SoftBus
