#include "records/file_identity.h"

#include <QFile>

#include <chrono>
#include <sys/stat.h>

namespace KRelvane {

std::optional<FileIdentity> FileIdentity::ofEmptyFile(const QString& path)
{
    struct stat status = {};
    if (lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode)
        || status.st_size != 0) {
        return std::nullopt;
    }
    const std::chrono::nanoseconds modified = std::chrono::seconds(status.st_mtim.tv_sec)
                                              + std::chrono::nanoseconds(status.st_mtim.tv_nsec);
    return FileIdentity{
        .device = status.st_dev, .inode = status.st_ino, .modified = modified.count()};
}

} // namespace KRelvane
