#include "utils/file_copy.h"

#include "utils/background.h"

#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>

namespace KUtils {

bool isSameFile(const QString& first, const QString& second)
{
    std::error_code error;
    return std::filesystem::equivalent(QFile::encodeName(first).toStdString(),
                                       QFile::encodeName(second).toStdString(), error);
}

bool copyFileAtomically(const QString& source, const QString& destination)
{
    QFile in(source);
    QSaveFile out(destination);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly)
        || !out.open(QIODevice::WriteOnly))
        return false;

    // Before any content, so that a private file is never readable by others. A file system that
    // knows no permissions refuses, which is no reason to give up.
    out.setPermissions(in.permissions());

    QByteArray buffer(1 << 20, Qt::Uninitialized);
    while (const qint64 size = in.read(buffer.data(), buffer.size())) {
        if (size < 0 || out.write(buffer.constData(), size) != size)
            return false;
    }
    return out.commit();
}

void copyInBackground(QObject* receiver, std::function<int()> copy,
                      std::function<void(int result)> done)
{
    static SerialPool copying;
    runInBackground(copying, receiver, std::move(copy), std::move(done));
}

} // namespace KUtils
