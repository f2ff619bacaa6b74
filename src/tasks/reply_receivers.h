#pragma once

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPointer>

/// Knows which of the objects that wait for a send's reply are gone. Thread-safe.
///
/// A freed address may be given to a new object, so none is remembered past its object's end.
/// A requester that is gone is represented by a stand-in instead.
class ReplyReceivers
{
public:
    /// The requester must be alive during this call.
    void watchRequester(const QString& msgId, QObject* requester);

    /// The requester, or a stand-in for which isDestroyed() holds once the watched one is gone.
    QObject* requesterOrStandIn(const QString& msgId, QObject* requester);

    /// For a receiver to call from its destructor.
    void markDestroyed(QObject* receiver);
    bool isDestroyed(const QObject* receiver) const;

private:
    mutable QMutex m_mutex;
    QHash<QString, QPointer<QObject>> m_requesters; ///< By message id.
    QList<QPointer<QObject>> m_dying;
    QObject m_standIn;
};
