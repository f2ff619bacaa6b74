#pragma once

#include "host/bus/transfer/block_queue.h"
#include "host/bus/transfer/checksum.h"

#include <QFile>

#include <thread>

namespace Bus {

/// Tells one state of a file from another without reading it. A file rewritten in place at its
/// size, with its modification time set back, differs only in the inode's change time, which no
/// call sets at will.
struct FileStamp
{
    qint64 size = -1; ///< Negative for anything but a regular file.
    qint64 modified = 0;
    qint64 changed = 0; ///< Of the inode; 0 where a send was recorded before stamps kept it.

    static FileStamp of(const QString& path);

    /// Whether a file of the stamp `now` is still the one of this stamp. Without a change time this
    /// stamp tells by size and modification time alone, as stamps did before.
    bool fits(const FileStamp& now) const
    {
        return size == now.size && modified == now.modified && (!changed || changed == now.changed);
    }

    bool operator==(const FileStamp&) const = default;
};

/// A file that is read once, from front to back, to be sent. Its calls throw an Interruption when
/// it cannot be read or is no longer the file of the stamp, whose change time, if it has none, is
/// the one the file has when it is opened.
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

    /// The checksum of the whole file, once it has been read. Throws when the file is no longer
    /// what was read.
    QString finish(const StopSignal& stop);

private:
    /// The reader's loop.
    void readAhead();
    /// Moves on to the next block that the reader has read.
    void takeBlock();
    void checkUnchanged() const;
    /// Read anew, from the start.
    QString checksumOfWhole(const StopSignal& stop);

    QFile m_file; ///< The reader's while it runs.
    FileStamp m_stamp;
    qint64 m_offset = 0;
    qint64 m_skipped = 0; ///< What the other side had before this send.
    Checksum m_checksum;  ///< The reader's while it runs.
    BlockQueue m_blocks;
    const QByteArray* m_block = nullptr; ///< The one that reading takes from, if any.
    int m_taken = 0;                     ///< Of that block.
    QByteArray m_piece;
    std::thread m_reader;
};

} // namespace Bus
