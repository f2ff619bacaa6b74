#pragma once

#include "host/bus/transfer/checksum.h"

#include <QFile>

namespace Bus {

/// Tells one state of a file from another without reading it.
struct FileStamp
{
    qint64 size = -1; ///< Negative for anything but a regular file.
    qint64 modified = 0;

    static FileStamp of(const QString& path);

    bool operator==(const FileStamp&) const = default;
};

/// A file that is read once, from front to back, to be sent. Its calls throw an Interruption when
/// it cannot be read or is no longer the file of the stamp.
class SourceFile
{
public:
    SourceFile(const QString& path, const FileStamp& stamp);

    qint64 size() const { return m_stamp.size; }
    qint64 offset() const { return m_file.pos(); }
    bool atEnd() const { return offset() == size(); }

    /// Passes over the part that the other side already has.
    void skipTo(qint64 offset, const StopSignal& stop);

    /// The next `count` bytes, or all that remain; valid until the next call.
    const QByteArray& read(int count);

    /// The checksum of the whole file, once it has been read.
    QString finish() const;

private:
    void checkUnchanged() const;

    QFile m_file;
    const FileStamp m_stamp;
    Checksum m_checksum;
    QByteArray m_block;
};

} // namespace Bus
