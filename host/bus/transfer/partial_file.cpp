#include "host/bus/transfer/partial_file.h"

#include "host/bus/transfer/file_names.h"
#include "host/bus/transfer/outcome.h"

#include <QDir>
#include <QFileInfo>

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

/// Flushes a file on a thread of its own whenever a step more of it has been written, so that
/// neither the writer nor the connection waits for the disk.
class PartialFile::Flusher
{
public:
    explicit Flusher(int descriptor)
        : m_descriptor(descriptor)
        , m_thread(&Flusher::run, this)
    {
    }

    ~Flusher() { stop(); }
    Q_DISABLE_COPY_MOVE(Flusher)

    void written(qint64 bytes)
    {
        const std::lock_guard lock(m_guard);
        m_unflushed += bytes;
        if (m_unflushed >= flushStep)
            m_due.notify_one();
    }

    /// Waits for a flush that is under way, and returns the error of the first that failed, or 0.
    /// A failed flush is reported to only one of the calls that flush the file, so a later one may
    /// well succeed.
    int stop()
    {
        {
            const std::lock_guard lock(m_guard);
            m_ending = true;
        }
        m_due.notify_one();
        if (m_thread.joinable())
            m_thread.join();
        return m_error;
    }

private:
    void run()
    {
        std::unique_lock lock(m_guard);
        for (;;) {
            m_due.wait(lock, [this] { return m_ending || m_unflushed >= flushStep; });
            if (m_ending)
                return;
            m_unflushed = 0;
            lock.unlock();
            const int result = fdatasync(m_descriptor) == 0 ? 0 : errno;
            lock.lock();
            if (m_error == 0)
                m_error = result;
        }
    }

    const int m_descriptor;
    std::mutex m_guard;
    std::condition_variable m_due;
    qint64 m_unflushed = 0;
    int m_error = 0;
    bool m_ending = false;
    std::thread m_thread;
};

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
    if (!m_writer.joinable()) {
        m_flusher = std::make_unique<Flusher>(m_file.handle());
        m_writer = std::thread(&PartialFile::writeBehind, this);
    }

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
    while (const QByteArray* block = m_blocks.next()) {
        // A hidden file must not keep a full disk full.
        if (m_file.write(*block) != block->size()) {
            m_writeError = "the file could not be written: " + m_file.errorString();
            return m_blocks.close();
        }
        m_checksum.add(*block);
        m_flusher->written(block->size());
        m_blocks.release();
    }
}

bool PartialFile::settle()
{
    if (m_writer.joinable()) {
        m_blocks.end();
        joinWriters();
    }
    return m_writeError.isEmpty();
}

void PartialFile::stopWriting()
{
    m_blocks.close();
    joinWriters();
}

void PartialFile::joinWriters()
{
    if (m_writer.joinable())
        m_writer.join();
    if (!m_flusher)
        return;
    if (const int error = m_flusher->stop(); error != 0 && m_writeError.isEmpty())
        m_writeError = "the file could not be written: " + qt_error_string(error);
    m_flusher.reset();
}

QString PartialFile::moveInto(const QString& path,
                              const std::optional<KRelvane::FileIdentity>& givesWay)
{
    // Two files that end at once must not both find the same empty one in their way.
    static std::mutex moving;
    const std::lock_guard lock(moving);

    const QByteArray from = QFile::encodeName(m_file.fileName());
    const QByteArray to = QFile::encodeName(path);
    int error = renameWithoutReplacing(from, to);
    if (error == EEXIST && givesWay && KRelvane::FileIdentity::ofEmptyFile(path) == givesWay)
        error = rename(from.constData(), to.constData()) == 0 ? 0 : errno;
    if (error == EEXIST)
        return moveToFreeName(QFileInfo(path).fileName());
    if (error != 0)
        throw Interruption(Outcome::Failed, qt_error_string(error));
    m_file.close();
    return path;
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
