#include "host/app/journal.h"

#include "sdk/runtime/json_helper.h"

#include <QDateTime>

namespace Host {

Journal::Journal(const QString& folder, qint64 sizeLimit)
    : m_logPath(folder + "/relvane.log")
    , m_sizeLimit(sizeLimit)
    , m_log(m_logPath)
    , m_usage(folder + "/usage.log")
{
    m_writer.setMaxThreadCount(1);
}

void Journal::write(Level level, const QString& module, const QString& line)
{
    // File and device names from other devices get into the log, and must not pass for lines of
    // its own.
    const QString oneLine = QString(line).replace('\n', "\\n").replace('\r', "\\r");
    append(m_log,
           QString("%1 %2 %3").arg(level == Level::Warning ? "warning" : "info", module, oneLine));
}

void Journal::postGeneralEvent(const QString& event, const Fields& fields, int, int, int)
{
    QJsonObject object;
    for (auto field = fields.begin(); field != fields.end(); ++field)
        object.insert(field.key(), field.value());
    append(m_usage, event + ' ' + JsonHelper::convertQJsonToString(object));
}

void Journal::append(QFile& file, const QString& line)
{
    m_writer.start([this, &file, line, time = QDateTime::currentMSecsSinceEpoch()] {
        if (file.isOpen() && file.pos() > m_sizeLimit) {
            const QString old = file.fileName() + ".old";
            file.close();
            QFile::remove(old);
            QFile::rename(file.fileName(), old);
        }
        if (!file.isOpen() && !file.open(QFile::Append | QFile::Unbuffered))
            return;
        const QString stamp = QDateTime::fromMSecsSinceEpoch(time).toString(Qt::ISODateWithMs);
        file.write(QString("%1 %2\n").arg(stamp, line).toUtf8());
    });
}

} // namespace Host
