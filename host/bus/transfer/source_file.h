#pragma once

#include "host/bus/transfer/block_queue.h"
#include "host/bus/transfer/checksum.h"

#include <QFile>

#include <thread>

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
///
/// From the first read on, a thread of the object's own reads ahead, so that the disk works while
/// the last piece is sent. The object itself belongs to one thread.
class SourceFile
{
public:
    SourceFile(const QString& path, const FileStamp& stamp);
    ~SourceFile();
    Q_DISABLE_COPY_MOVE(SourceFile)

    qint64 size() const { return m_stamp.size; }
    qint64 offset() const { return m_offset; }
    bool atEnd() const { return offset() == size(); }

    /// Passes over the part that the other side already has. Call it before the first read.
    void skipTo(qint64 offset, const StopSignal& stop);

    /// The next `count` bytes, or all that remain; valid until the next call.
    const QByteArray& read(int count);

    /// The checksum of the whole file, once it has been read.
    QString finish();

private:
    /// The reader's loop.
    void readAhead();
    /// Moves on to the next block that the reader has read.
    void takeBlock();
    void checkUnchanged() const;

    QFile m_file; ///< The reader's while it runs.
    const FileStamp m_stamp;
    qint64 m_offset = 0;
    Checksum m_checksum; ///< The reader's while it runs.
    BlockQueue m_blocks;
    const QByteArray* m_block = nullptr; ///< The one that reading takes from, if any.
    int m_taken = 0;                     ///< Of that block.
    QByteArray m_piece;
    std::thread m_reader;
};

} // namespace Bus
