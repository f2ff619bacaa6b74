#pragma once

#include <QString>

#include <functional>
#include <map>
#include <mutex>

/// Makes the ids of the messages that this device creates; may be called from any thread.
class ClientIdGenerator
{
public:
    /// Tells whether a stored message has the id. The counters start anew with each run, so they
    /// alone would give an earlier run's ids out again.
    using IsTaken = std::function<bool(qint64 id)>;

    explicit ClientIdGenerator(IsTaken isTaken = {});

    /// The key is the message's time, in seconds or in milliseconds since the epoch.
    qint64 makeClientId(qint64 key);

    /// The id by which the cloud and the other devices know a message that this device sends.
    /// Every send of the message names it, so that a message sent again is stored once; it differs
    /// from the ids of other devices' messages, which may have the same message id.
    static quint64 cloudIdOf(qint64 msgId, const QString& deviceId);

private:
    qint64 nextId(quint64 base);

    const IsTaken m_isTaken;
    std::mutex m_mutex;
    std::map<quint64, qint32> m_counters;
};
