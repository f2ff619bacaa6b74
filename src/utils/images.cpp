#include "utils/images.h"

#include "sdk/runtime/dirs.h"
#include "utils/host.h"
#include "utils/paths.h"

#include <QBuffer>
#include <QDateTime>
#include <QImageReader>

#include <mutex>

namespace KUtils {

namespace {

/// The current time, moved on as far as it takes to differ from every earlier answer.
qint64 uniqueMilliseconds()
{
    static std::mutex mutex;
    static qint64 last = 0;
    const std::lock_guard lock(mutex);
    last = std::max(last + 1, QDateTime::currentMSecsSinceEpoch());
    return last;
}

QImage loadImage(const QString& path)
{
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

} // namespace

QString thumbnailDir()
{
    const QString userDir = getUserDataDir();
    return userDir.isEmpty() ? QString() : userDir + "/tempstorethumbnail/relvanethumbnail";
}

QString newThumbnailPath(const QString& suffix)
{
    const QString folder = thumbnailDir();
    if (!zvolite::makePath(folder))
        return {};
    return QString("%1/thumbnail_%2%3").arg(folder, QString::number(uniqueMilliseconds()), suffix);
}

QString saveImageThumbnail(const QString& imagePath, QSize size)
{
    const QImage image = loadImage(imagePath);
    if (image.isNull() || size.isEmpty())
        return {};

    const QString path = newThumbnailPath(".jpg");
    const bool saved =
        !path.isEmpty()
        && image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(path);
    return saved ? path : QString();
}

bool clearThumbnailDir()
{
    return removeDirRecursively(thumbnailDir());
}

QString toImageSchemeUrl(const QString& path)
{
    return "transferimg://" + path;
}

QByteArray imageToBase64(const QString& imagePath)
{
    QBuffer png;
    return loadImage(imagePath).save(&png, "PNG") ? png.data().toBase64() : QByteArray();
}

} // namespace KUtils
