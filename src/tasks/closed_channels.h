#pragma once

#include <QString>

#include <set>
#include <tuple>

/// One channel of one soft-bus task.
struct TaskChannel
{
    QString owner; ///< The message's id, or for near field the transfer's owner id.
    QString taskId;
    QString channel;

    friend bool operator<(const TaskChannel& a, const TaskChannel& b)
    {
        return std::tie(a.owner, a.taskId, a.channel) < std::tie(b.owner, b.taskId, b.channel);
    }
};

/// The channels whose end has been handled, so that late and repeated reports can be told from
/// those of a new task for the same message. Used on the task thread.
class ClosedChannels
{
public:
    /// False when it was closed already. A task without an id is never taken for closed.
    bool close(const TaskChannel& channel)
    {
        return channel.taskId.toLongLong() <= 0 || m_closed.insert(channel).second;
    }

    void reopen(const TaskChannel& channel) { m_closed.erase(channel); }
    bool contains(const TaskChannel& channel) const { return m_closed.contains(channel); }

private:
    std::set<TaskChannel> m_closed;
};
