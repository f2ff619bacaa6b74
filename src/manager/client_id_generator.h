#pragma once

#include <QtGlobal>

#include <map>
#include <mutex>

/// Makes the ids of the messages that this device creates; may be called from any thread.
class ClientIdGenerator
{
public:
    /// The key is the message's time, in seconds or in milliseconds since the epoch.
    qint64 makeClientId(qint64 key);

private:
    std::mutex m_mutex;
    std::map<quint64, qint32> m_counters;
};
