#pragma once

#include "host/bus/transfer/block_queue.h"
#include "host/bus/transfer/checksum.h"
#include "records/file_identity.h"

#include <QFile>

#include <memory>
#include <optional>
#include <thread>

namespace Bus {

/// A file that is still arriving. It lies in its final folder under a hidden name made from its
/// id, so a later attempt goes on from its end, whichever channel brings the rest.
///
/// What is appended is written on a thread of the object's own, so that the next piece can arrive
/// meanwhile, and a third thread flushes it to the disk a step at a time while more comes.
///
/// Only one object at a time can hold it, on one thread. Its calls throw an Interruption when they
/// fail; a failed write shows in a later call.
class PartialFile
{
public:
    PartialFile(const QString& folder, const QString& fileId, qint64 size);
    ~PartialFile();
    Q_DISABLE_COPY_MOVE(PartialFile)

    /// Each step is flushed once it is written, so that the flush at the end has only the last
    /// one left to wait for. A disk may hold written data in a cache of its own until it is
    /// flushed, so telling it only to start writing would leave that to the end. A disk may also
    /// hold back every read while it flushes, and a program whose code has to be read in then
    /// stands still; fewer, larger steps leave it fewer such moments.
    static constexpr qint64 flushStep = 64 * 1024 * 1024;

    static QString pathIn(const QString& folder, const QString& fileId);

    qint64 size() const { return m_size; }
    /// Counts what has been appended, written or not.
    qint64 offset() const { return m_offset; }
    bool isComplete() const { return m_offset == m_size; }

    /// Reads what earlier attempts have left. Call it once, before anything is appended.
    void resume(const StopSignal& stop);
    void append(const QByteArray& data);

    /// Throws the file away unless it is complete and has that checksum. Returns once the file is
    /// on the disk, so that a power cut cannot leave a final name on a file without its bytes.
    void verify(const QString& checksum);

    /// Takes the path, or the next free name beside it when a file holds the path. Only the empty
    /// file that the module made to keep the name until the download ends gives way, and only while
    /// it is still that file: one that a program has just made may be being written.
    /// Returns the path that the file took.
    QString moveInto(const QString& path, const std::optional<KRelvane::FileIdentity>& givesWay);
    /// Replaces nothing; returns the path that it found free.
    QString moveToFreeName(const QString& peerName);

private:
    class Flusher;

    /// The writer's loop.
    void writeBehind();
    /// Waits until all that was appended is written. True unless a write has failed.
    bool settle();
    /// Leaves what has not been written yet.
    void stopWriting();
    void joinWriters();
    [[noreturn]] void discard(const QString& reason);

    const QString m_folder;
    const qint64 m_size;
    QFile m_file;
    qint64 m_offset = 0;
    Checksum m_checksum; ///< Of what is written; the writer's while it runs.
    BlockQueue m_blocks;
    QString m_writeError;               ///< The writer's while it runs.
    std::unique_ptr<Flusher> m_flusher; ///< While the writer runs.
    std::thread m_writer;
};

} // namespace Bus
