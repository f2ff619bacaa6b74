#pragma once

#include <QEventLoopLocker>
#include <QObject>
#include <QVariantMap>

#include <map>

/// Holds the application by Qt's quit lock while a send that a send panel has begun has not ended,
/// so that a host which quits once its windows have gone does not cut the send of a panel that the
/// user has closed. A member of the manager; GUI thread only.
///
/// A send ends when its upload fails or is cancelled, when the cloud has answered its message (a
/// local file's, once the file is uploaded), or when the message is deleted.
class KHeldSends : public QObject
{
public:
    void hold(const QString& msgId);
    void release(const QString& msgId);
    void releaseAll();

    void onUploadStateChange(const QVariantMap& state);

private:
    std::map<QString, QEventLoopLocker> m_lockers;
};
