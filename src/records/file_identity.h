#pragma once

#include <QString>

#include <optional>

namespace KRelvane {

/// Tells a file from another that has taken its path since. An inode number is given again once
/// its file is gone, so the time of the file's last change goes with it.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 modified = 0; ///< In nanoseconds since the epoch.

    /// Of the empty regular file at the path itself; none for anything else, a link included.
    static std::optional<FileIdentity> ofEmptyFile(const QString& path);

    bool operator==(const FileIdentity&) const = default;
};

} // namespace KRelvane
