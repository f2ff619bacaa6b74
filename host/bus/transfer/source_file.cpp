/*
 * Reads a file ahead on a second thread while its owner hands out pieces, and finds out whether
 * the file changed meanwhile. readAhead fills, hashes and publishes blocks; read cuts pieces from
 * them and has takeBlock fetch the next one. The calls go skipTo, read until atEnd, then finish.
 * The file position and the checksum are the reader's while it runs, so skipTo uses them before it
 * starts and finish after joining it.
 */
#include "host/bus/transfer/source_file.h"

#include "host/bus/transfer/outcome.h"

#include <sys/stat.h>

namespace Bus {

namespace {

// A multiple of what any reader asks for at a time, so that a piece lies in one block.
constexpr int blockSize = 1024 * 1024;
constexpr int blocksAhead = 4;

FileStamp stampOf(const struct stat& status)
{
    if (!S_ISREG(status.st_mode))
        return {};
    // One number for the whole time: 5 s and 20 ns become 5,000,000,020.
    const auto nanoseconds = [](const timespec& time) {
        return (std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec)).count();
    };
    return {status.st_size, nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)};
}

FileStamp stampOf(const QFile& file)
{
    // Asks the open handle, not the path, so a file later moved onto the same path is not mistaken
    // for this one.
    struct stat status = {};
    return fstat(file.handle(), &status) == 0 ? stampOf(status) : FileStamp();
}

} // namespace

FileStamp FileStamp::of(const QString& path)
{
    struct stat status = {};
    return stat(QFile::encodeName(path).constData(), &status) == 0 ? stampOf(status) : FileStamp();
}

SourceFile::SourceFile(const QString& path, const FileStamp& stamp)
    : m_file(path)
    , m_stamp(stamp)
    , m_blocks(blocksAhead, blockSize)
{
    if (stamp.size < 0)
        throw Interruption(Outcome::Failed, "there is no such file");
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw Interruption(Outcome::Unreadable, m_file.errorString());
    const FileStamp opened = stampOf(m_file);
    if (!stamp.fits(opened))
        throw Interruption(Outcome::Changed, "the file has changed");
    m_stamp = opened;
}

SourceFile::~SourceFile()
{
    // The reader may be waiting for a vacant block. Closing the queue makes vacant return null and
    // ends its loop; joining first could wait forever.
    m_blocks.close();
    if (m_reader.joinable())
        m_reader.join();
}

void SourceFile::skipTo(qint64 offset, const StopSignal& stop)
{
    if (offset < 0 || offset > size())
        throw Interruption(Outcome::Failed, "the offset lies outside the file");
    // The passed part is read, not just sought over, because the checksum covers the whole file.
    // It leaves the position where readAhead begins.
    m_checksum.addFrom(m_file, offset - m_file.pos(), stop);
    m_offset = offset;
    m_skipped = offset;
}

const QByteArray& SourceFile::read(int count)
{
    if (!m_reader.joinable() && !atEnd())
        m_reader = std::thread(&SourceFile::readAhead, this);

    // The minimum is taken in 64 bits, before narrowing. At offset 196,608 of a 200,000-byte file,
    // a count of 65,536 gives 3,392.
    const int wanted = int(std::min<qint64>(count, size() - offset()));
    if (wanted == 0) {
        m_piece.clear();
        return m_piece;
    }
    if (!m_block || m_taken == m_block->size())
        takeBlock();
    if (wanted <= m_block->size() - m_taken) {
        // A view into the block, without a copy; it holds until takeBlock releases that block.
        m_piece = QByteArray::fromRawData(m_block->constData() + m_taken, wanted);
        m_taken += wanted;
    } else {
        // A piece across two blocks has to be copied, as the first is released on the way. With a
        // count of 600,000, the second piece takes 448,576 bytes from one block and 151,424 from
        // the next.
        m_piece.clear();
        while (m_piece.size() < wanted) {
            if (m_taken == m_block->size())
                takeBlock();
            const int part = std::min(wanted - int(m_piece.size()), int(m_block->size()) - m_taken);
            m_piece.append(m_block->constData() + m_taken, part);
            m_taken += part;
        }
    }
    m_offset += wanted;
    return m_piece;
}

void SourceFile::takeBlock()
{
    if (m_block)
        m_blocks.release();
    m_block = m_blocks.next();
    m_taken = 0;
    if (!m_block) {
        // Cut short, it has changed rather than become unreadable.
        checkUnchanged();
        throw Interruption(Outcome::Unreadable, "the file could not be read to its end");
    }
}

QString SourceFile::finish(const StopSignal& stop)
{
    m_blocks.close();
    if (m_reader.joinable())
        m_reader.join();
    const FileStamp now = stampOf(m_file);
    if (now == m_stamp)
        return m_checksum.hex();
    // A move, a new link or new rights change the inode alone, and so does a rewrite whose times
    // were set back: only the bytes tell these apart. Read again, they are those that were sent,
    // unless the other side had a part from before, which nothing here can read again.
    if (now.size != m_stamp.size || now.modified != m_stamp.modified || m_skipped > 0
        || checksumOfWhole(stop) != m_checksum.hex()) {
        throw Interruption(Outcome::Changed, "the file has changed");
    }
    return m_checksum.hex();
}

QString SourceFile::checksumOfWhole(const StopSignal& stop)
{
    if (!m_file.seek(0))
        throw Interruption(Outcome::Unreadable, m_file.errorString());
    Checksum whole;
    whole.addFrom(m_file, size(), stop);
    return whole.hex();
}

void SourceFile::readAhead()
{
    for (qint64 left = size() - m_file.pos(); left > 0;) {
        QByteArray* block = m_blocks.vacant();
        if (!block)
            return;
        block->resize(int(std::min<qint64>(left, blockSize)));
        // A short read leaves the block unpublished. The owner still gets the earlier blocks, then
        // a null one, and takeBlock decides which error it is.
        if (m_file.read(block->data(), block->size()) != block->size())
            break;
        // Hashed before it is published, because from then on the block is the owner's to use and
        // release.
        m_checksum.add(*block);
        m_blocks.publish();
        left -= block->size();
    }
    m_blocks.end();
}

void SourceFile::checkUnchanged() const
{
    if (stampOf(m_file) != m_stamp)
        throw Interruption(Outcome::Changed, "the file has changed");
}

} // namespace Bus
