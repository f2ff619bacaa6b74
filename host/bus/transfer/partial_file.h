#pragma once

#include "host/bus/transfer/checksum.h"

#include <QFile>

namespace Bus {

/// A file that is still arriving. It lies in its final folder under a hidden name made from its
/// id, so a later attempt goes on from its end, whichever channel brings the rest.
///
/// Only one object at a time can hold it. Its calls throw an Interruption when they fail.
class PartialFile
{
public:
    PartialFile(const QString& folder, const QString& fileId, qint64 size);
    ~PartialFile();
    Q_DISABLE_COPY_MOVE(PartialFile)

    static QString pathIn(const QString& folder, const QString& fileId);

    qint64 size() const { return m_size; }
    qint64 offset() const { return m_offset; }
    bool isComplete() const { return m_offset == m_size; }

    /// Reads what earlier attempts have left. Call it once, before anything is appended.
    void resume(const StopSignal& stop);
    void append(const QByteArray& data);

    /// Throws the file away unless it is complete and has that checksum.
    void verify(const QString& checksum);

    /// Replaces whatever file has that path.
    void moveTo(const QString& path);
    /// Replaces nothing; returns the path that it found free.
    QString moveToFreeName(const QString& peerName);

private:
    [[noreturn]] void discard(const QString& reason);

    const QString m_folder;
    const qint64 m_size;
    QFile m_file;
    qint64 m_offset = 0;
    Checksum m_checksum;
};

} // namespace Bus
