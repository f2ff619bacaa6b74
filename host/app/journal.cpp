#include "host/app/journal.h"

#include "sdk/runtime/json_helper.h"

#include <QDateTime>

#include <algorithm>

namespace Host {

namespace {

/// File and device names from other devices get into the log. A line break in one would pass for a
/// line of the log's own, and other control characters, such as ESC, would act on the terminal that
/// shows it; so each is written as an escape.
QString escaped(const QString& line)
{
    const auto isControl = [](QChar c) { return c.category() == QChar::Other_Control; };
    if (std::ranges::none_of(line, isControl))
        return line;

    QString text;
    text.reserve(line.size() + 8);
    for (const QChar c : line) {
        if (!isControl(c))
            text += c;
        else if (c == '\n')
            text += "\\n";
        else if (c == '\r')
            text += "\\r";
        else if (c == '\t')
            text += "\\t";
        else
            text += QString("\\x%1").arg(c.unicode(), 2, 16, QChar('0'));
    }
    return text;
}

} // namespace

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
    append(m_log,
           QString("%1 %2 %3")
               .arg(level == Level::Warning ? "warning" : "info", escaped(module), escaped(line)));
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
