#include "host/bus/transfer/source_file.h"

#include "host/bus/transfer/outcome.h"

#include <sys/stat.h>

namespace Bus {

namespace {

FileStamp stampOf(const struct stat& status)
{
    if (!S_ISREG(status.st_mode))
        return {};
    const std::chrono::nanoseconds modified = std::chrono::seconds(status.st_mtim.tv_sec)
                                              + std::chrono::nanoseconds(status.st_mtim.tv_nsec);
    return {status.st_size, modified.count()};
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
{
    if (stamp.size < 0)
        throw Interruption(Outcome::Failed, "there is no such file");
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw Interruption(Outcome::Failed, m_file.errorString());
    checkUnchanged();
}

void SourceFile::skipTo(qint64 offset, const StopSignal& stop)
{
    if (offset < 0 || offset > size())
        throw Interruption(Outcome::Failed, "the offset lies outside the file");
    m_checksum.addFrom(m_file, offset - m_file.pos(), stop);
}

const QByteArray& SourceFile::read(int count)
{
    m_block.resize(int(std::min<qint64>(count, size() - offset())));
    if (m_file.read(m_block.data(), m_block.size()) != m_block.size())
        throw Interruption(Outcome::Failed, "the file could not be read to its end");
    m_checksum.add(m_block);
    return m_block;
}

QString SourceFile::finish() const
{
    checkUnchanged();
    return m_checksum.hex();
}

void SourceFile::checkUnchanged() const
{
    struct stat status = {};
    if (fstat(m_file.handle(), &status) != 0 || stampOf(status) != m_stamp)
        throw Interruption(Outcome::Failed, "the file has changed");
}

} // namespace Bus
