#include "utils/images.h"

#include "sdk/runtime/dirs.h"
#include "utils/background.h"
#include "utils/host.h"
#include "utils/paths.h"

#include <QBuffer>
#include <QDateTime>
#include <QImageReader>
#include <QSaveFile>

#include <mutex>

namespace KUtils {

namespace {

/// A small file can claim any size, and decoding takes four bytes a pixel.
constexpr qint64 maxDecodedPixels = 64'000'000;

/// The current time, moved on as far as it takes to differ from every earlier answer.
qint64 uniqueMilliseconds()
{
    static std::mutex mutex;
    static qint64 last = 0;
    const std::lock_guard lock(mutex);
    last = std::max(last + 1, QDateTime::currentMSecsSinceEpoch());
    return last;
}

/// A picture as it is shown, its rotation tag applied.
class Picture
{
public:
    explicit Picture(const QString& path)
        : m_reader(path)
    {
        m_reader.setDecideFormatFromContent(true);
        m_reader.setAutoTransform(true);
    }

    /// Read from the header alone.
    QSize size() const
    {
        const QSize stored = m_reader.size();
        return liesOnItsSide() ? stored.transposed() : stored;
    }

    /// Null when it cannot be read or has too many pixels. An empty size keeps the picture's own.
    QImage read(QSize size = {})
    {
        const QSize stored = m_reader.size();
        if (stored.isEmpty() || qint64(stored.width()) * stored.height() > maxDecodedPixels)
            return {};
        // The reader scales before it turns. Some formats are decoded at about that size.
        if (!size.isEmpty())
            m_reader.setScaledSize(liesOnItsSide() ? size.transposed() : size);
        return m_reader.read();
    }

private:
    bool liesOnItsSide() const
    {
        return m_reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    }

    QImageReader m_reader;
};

/// Creates the folder. Empty when there is no folder.
QString newPathIn(const QString& folder, const QString& suffix)
{
    if (!zvolite::makePath(folder))
        return {};
    return QString("%1/thumbnail_%2%3").arg(folder, QString::number(uniqueMilliseconds()), suffix);
}

/// Empty when no thumbnail was written; the folder is made only for one that is.
QString writeThumbnail(const QString& imagePath, QSize size, const QString& folder)
{
    if (imagePath.isEmpty() || size.isEmpty())
        return {};
    const QImage image = Picture(imagePath).read(size);
    const QString path = image.isNull() ? QString() : newPathIn(folder, ".jpg");
    if (path.isEmpty())
        return {};

    QSaveFile file(path);
    const bool saved = file.open(QIODevice::WriteOnly) && image.save(&file, "JPG") && file.commit();
    return saved ? path : QString();
}

} // namespace

QString thumbnailDir()
{
    const QString userDir = getUserDataDir();
    return userDir.isEmpty() ? QString() : userDir + "/tempstorethumbnail/relvanethumbnail";
}

QString newThumbnailPath(const QString& suffix)
{
    return newPathIn(thumbnailDir(), suffix);
}

QSize imageSize(const QString& path)
{
    return path.isEmpty() ? QSize() : Picture(path).size();
}

QString saveImageThumbnail(const QString& imagePath, QSize size)
{
    return writeThumbnail(imagePath, size, thumbnailDir());
}

void saveImageThumbnailInBackground(QObject* receiver, const QString& imagePath, QSize size,
                                    std::function<void(QString thumbnailPath)> done)
{
    // Thumbnails that still wait when the module goes are not made: nobody is left to take them.
    struct PicturingThread : SerialPool
    {
        ~PicturingThread() { clear(); }
    };
    static PicturingThread picturing;
    const QString folder = thumbnailDir();
    runInBackground<QString>(
        picturing, receiver, [=] { return writeThumbnail(imagePath, size, folder); },
        std::move(done));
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
    const QImage image = imagePath.isEmpty() ? QImage() : Picture(imagePath).read();
    return image.save(&png, "PNG") ? png.data().toBase64() : QByteArray();
}

} // namespace KUtils
