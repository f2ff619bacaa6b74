#include "tasks/reply_receivers.h"

#include <algorithm>

void ReplyReceivers::watchRequester(const QString& msgId, QObject* requester)
{
    const QMutexLocker lock(&m_mutex);
    m_requesters.insert(msgId, requester);
}

QObject* ReplyReceivers::requesterOrStandIn(const QString& msgId, QObject* requester)
{
    const QMutexLocker lock(&m_mutex);
    const bool gone = requester && m_requesters.contains(msgId) && !m_requesters.value(msgId);
    return gone ? &m_standIn : requester;
}

void ReplyReceivers::markDestroyed(QObject* receiver)
{
    const QMutexLocker lock(&m_mutex);
    m_dying.removeAll(nullptr);
    m_dying.append(receiver);
}

bool ReplyReceivers::isDestroyed(const QObject* receiver) const
{
    if (!receiver)
        return false;
    const QMutexLocker lock(&m_mutex);
    return receiver == &m_standIn
           || std::find(m_dying.begin(), m_dying.end(), receiver) != m_dying.end();
}
