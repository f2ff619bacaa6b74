#include "host/bus/transfer/partial_file.h"

#include "host/bus/transfer/file_names.h"
#include "host/bus/transfer/outcome.h"

#include <QDir>

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Bus {

namespace {

// As large as the largest piece that comes at a time.
constexpr int blockSize = 512 * 1024;
constexpr int blocksInFlight = 16;
// The disk is told to store each of these as soon as it is written, so that the flush at the end
// has only the last of them left to wait for.
constexpr qint64 writeBackStep = 8 * 1024 * 1024;

bool hasRoomFor(const QString& folder, qint64 size)
{
    struct statvfs disk = {};
    // A file system that does not tell its size is found full when a write fails.
    if (statvfs(QFile::encodeName(folder).constData(), &disk) != 0 || disk.f_blocks == 0)
        return true;
    return quint64(size) <= disk.f_bavail * disk.f_frsize;
}

/// Returns 0 or the error number, which is EEXIST when the new name is taken.
int renameWithoutReplacing(const QByteArray& from, const QByteArray& to)
{
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // Network file systems know no such rename.
    if (errno != EINVAL || link(from.constData(), to.constData()) != 0)
        return errno;
    unlink(from.constData());
    return 0;
}

} // namespace

PartialFile::PartialFile(const QString& folder, const QString& fileId, qint64 size)
    : m_folder(folder)
    , m_size(size)
    , m_file(pathIn(folder, fileId))
    , m_blocks(blocksInFlight, blockSize)
{
    if (!hasRoomFor(folder, std::max<qint64>(size - m_file.size(), 0)))
        throw Interruption(Outcome::Failed, "the disk has no room for the file");
    QDir().mkpath(folder);
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        throw Interruption(Outcome::Failed, m_file.errorString());
    if (flock(m_file.handle(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        throw Interruption(Outcome::Failed, "the file is already being received");
    if (m_file.size() > size)
        m_file.resize(0);
    m_offset = m_file.size();
}

PartialFile::~PartialFile()
{
    // What has arrived is kept for the next attempt, unless the disk is full.
    if ((!settle() || m_offset == 0) && m_file.isOpen())
        m_file.remove();
}

QString PartialFile::pathIn(const QString& folder, const QString& fileId)
{
    return QString("%1/.relvane-%2.part").arg(folder, fileId);
}

void PartialFile::resume(const StopSignal& stop)
{
    m_checksum.addFrom(m_file, m_offset, stop);
}

void PartialFile::append(const QByteArray& data)
{
    if (data.size() > m_size - m_offset)
        discard("more data came than the file has");
    if (!m_writer.joinable())
        m_writer = std::thread(&PartialFile::writeBehind, this);

    // Each piece goes to the disk as it comes: a connection that stands still must not keep it.
    for (qsizetype done = 0; done < data.size();) {
        QByteArray* block = m_blocks.vacant();
        if (!block) {
            stopWriting();
            discard(m_writeError);
        }
        const int part = std::min(int(data.size() - done), blockSize);
        block->append(data.constData() + done, part);
        m_blocks.publish();
        done += part;
    }
    m_offset += data.size();
}

void PartialFile::verify(const QString& checksum)
{
    if (!settle())
        discard(m_writeError);
    if (!isComplete() || m_checksum.hex() != checksum)
        discard("the file arrived damaged");
    if (fdatasync(m_file.handle()) != 0)
        discard("the file could not be written: " + qt_error_string(errno));
    // Network file systems report a failed write as late as on closing. Closing a duplicate asks
    // them, and keeps the lock.
    if (close(dup(m_file.handle())) != 0)
        discard("the file could not be written: " + qt_error_string(errno));
}

void PartialFile::writeBehind()
{
    qint64 written = m_file.pos();
    qint64 stored = written;
    while (const QByteArray* block = m_blocks.next()) {
        // A hidden file must not keep a full disk full.
        if (m_file.write(*block) != block->size()) {
            m_writeError = "the file could not be written: " + m_file.errorString();
            return m_blocks.close();
        }
        m_checksum.add(*block);
        written += block->size();
        m_blocks.release();
        if (written - stored >= writeBackStep) {
            sync_file_range(m_file.handle(), stored, written - stored, SYNC_FILE_RANGE_WRITE);
            stored = written;
        }
    }
}

bool PartialFile::settle()
{
    if (!m_writer.joinable())
        return m_writeError.isEmpty();
    m_blocks.end();
    m_writer.join();
    return m_writeError.isEmpty();
}

void PartialFile::stopWriting()
{
    m_blocks.close();
    if (m_writer.joinable())
        m_writer.join();
}

void PartialFile::moveTo(const QString& path)
{
    if (rename(QFile::encodeName(m_file.fileName()).constData(),
               QFile::encodeName(path).constData()))
        throw Interruption(Outcome::Failed, qt_error_string(errno));
    m_file.close();
}

QString PartialFile::moveToFreeName(const QString& peerName)
{
    for (int number = 0;; ++number) {
        const QString path = numberedPath(m_folder, peerName, number);
        const int error =
            renameWithoutReplacing(QFile::encodeName(m_file.fileName()), QFile::encodeName(path));
        if (error == EEXIST)
            continue;
        if (error != 0)
            throw Interruption(Outcome::Failed, qt_error_string(error));
        m_file.close();
        return path;
    }
}

void PartialFile::discard(const QString& reason)
{
    stopWriting();
    m_file.remove();
    throw Interruption(Outcome::Failed, reason);
}

} // namespace Bus
