#pragma once

#include "sdk/app/logger.h"
#include "sdk/app/telemetry.h"

#include <QFile>
#include <QThreadPool>

namespace Host {

/// Keeps the log and the usage events in two local files; nothing leaves the machine. Any thread
/// may write, and none waits for the disk.
class Journal : public KLogSink, public KDcInfoC
{
public:
    /// A file that outgrows the limit becomes NAME.old, in place of the one before.
    explicit Journal(const QString& folder, qint64 sizeLimit = 8 << 20);

    const QString& logPath() const { return m_logPath; }

    void write(Level level, const QString& module, const QString& line) override;
    void postGeneralEvent(const QString& event, const Fields& fields, int category, int priority,
                          int count) override;

private:
    void append(QFile& file, const QString& line);

    const QString m_logPath;
    const qint64 m_sizeLimit;
    QFile m_log;
    QFile m_usage;
    QThreadPool m_writer; ///< Last, so that it finishes before the files close.
};

} // namespace Host
