#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

/// The usage data of one send.
struct SendReport
{
    QString msgId;
    qint64 start = 0; ///< Milliseconds since the epoch, like the end.
    qint64 end = 0;
    QString fileSuffix;
    qint64 fileSize = 0;
    qint64 clientId = 0;
};

/// Keeps the usage data of sends, by message id, until each is reported. Thread-safe.
class SendReports
{
public:
    /// Makes the record when it is missing, and leaves its times as they are.
    void add(const QString& msgId, const QString& file, qint64 fileSize, qint64 clientId);

    /// Both do nothing for a message without a record.
    void markStarted(const QString& msgId);
    void markEnded(const QString& msgId);

    /// Posts the usage event and forgets the record. A client id of 0 means the record's own;
    /// when that is 0 too, nothing is posted and the record stays.
    void report(const QString& msgId, quint64 clientId, bool success, const QString& channel);

private:
    void stamp(const QString& msgId, qint64 SendReport::*time);

    QMutex m_mutex;
    QHash<QString, SendReport> m_records;
};
