#include "tasks/send_reports.h"

#include "sdk/app/core_application.h"
#include "utils/host.h"

#include <QDateTime>
#include <QFileInfo>

void SendReports::add(const QString& msgId, const QString& file, qint64 fileSize, qint64 clientId)
{
    const QMutexLocker lock(&m_mutex);
    SendReport& record = m_records[msgId];
    record.msgId = msgId;
    record.fileSuffix = QFileInfo(file).suffix();
    record.fileSize = fileSize;
    record.clientId = clientId;
}

void SendReports::markStarted(const QString& msgId)
{
    stamp(msgId, &SendReport::start);
}

void SendReports::markEnded(const QString& msgId)
{
    stamp(msgId, &SendReport::end);
}

void SendReports::stamp(const QString& msgId, qint64 SendReport::*time)
{
    const QMutexLocker lock(&m_mutex);
    if (m_records.contains(msgId))
        m_records[msgId].*time = QDateTime::currentMSecsSinceEpoch();
}

void SendReports::report(const QString& msgId, quint64 clientId, bool success,
                         const QString& channel)
{
    if (!KCoreApplication::services().usage)
        return;

    QMutexLocker lock(&m_mutex);
    if (clientId == 0)
        clientId = m_records.value(msgId).clientId;
    if (clientId == 0 || !m_records.contains(msgId))
        return;
    const SendReport record = m_records.take(msgId);
    lock.unlock();

    // A file that another channel delivered first has a start and no end.
    const qint64 duration = success ? qMax<qint64>(0, record.end - record.start) : 0;
    KUtils::postUsageEvent("dsc_trans_event", {{"func_name", "relvane_send"},
                                               {"client_id", QString::number(clientId)},
                                               {"file_ext", record.fileSuffix},
                                               {"trans_duration", QString::number(duration)},
                                               {"trans_channel", channel},
                                               {"file_size", QString::number(record.fileSize)},
                                               {"trans_result", success ? "1" : "0"}});
}
