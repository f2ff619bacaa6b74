#include "utils/images.h"

#include "sdk/runtime/dirs.h"
#include "utils/background.h"
#include "utils/host.h"
#include "utils/paths.h"

#include <QBuffer>
#include <QDateTime>
#include <QImageReader>
#include <QSaveFile>
#include <QSet>
#include <QtEndian>

#include <cstdlib>
#include <limits>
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

/// The decoders of these formats allocate the size that the reader reads from the header.
bool decodedAsItsHeaderSays(const QByteArray& format)
{
    static const QSet<QByteArray> formats{"jpeg", "pbm", "pgm", "png", "ppm", "xbm", "xpm"};
    return formats.contains(format);
}

/// The first bytes of a GIF: signature, logical screen, flags.
constexpr int gifHeaderSize = 13;
/// How far the first frame of a GIF without a screen is looked for.
constexpr qint64 gifFrameSearch = 64 * 1024;
constexpr char gifImage = 0x2C;
constexpr char gifExtension = 0x21;
constexpr uchar gifColourTable = 0x80;

/// An icon's count of entries, then its first entry, whose last field is where its image lies.
constexpr int iconFirstEntryEnd = 6 + 16;
/// The PNG signature, then the length and name of the header chunk, then width and height.
constexpr int pngSizeEnd = 24;
constexpr char pngSignature[] = "\x89PNG\r\n\x1A\n";

/// A picture as it is shown, its rotation tag applied.
///
/// It is measured as its decoder will allocate it, from the file's own bytes where the reader's
/// size does not say that, and only by reading a few bytes: it is measured on the GUI thread. A
/// drawing states its size only in a document that is parsed whole, which is how it starts to be
/// drawn: it is measured so only when it is decoded, never beforehand. A format measured by neither
/// way has no size and is never decoded.
class Picture
{
public:
    explicit Picture(const QString& path)
        : m_reader(path)
    {
        m_reader.setDecideFormatFromContent(true);
        m_reader.setAutoTransform(true);
        // Asked first: once the reader has measured an icon, it no longer names the format.
        m_format = m_reader.format();
        m_decoded = decodedSize();
    }

    QSize size() const { return liesOnItsSide() ? m_decoded.transposed() : m_decoded; }

    /// Null when it cannot be read or has too many pixels. An empty size keeps the picture's own.
    QImage read(QSize size = {})
    {
        // A drawing is drawn at its own size, or smaller when scaled.
        const QSize decoded = m_format == "svg" ? m_reader.size() : m_decoded;
        if (decoded.isEmpty() || qint64(decoded.width()) * decoded.height() > maxDecodedPixels)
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

    /// Invalid for a format that is not measured from a few bytes.
    QSize decodedSize()
    {
        if (decodedAsItsHeaderSays(m_format))
            return m_reader.size();
        if (m_format == "bmp") {
            // A negative height says that the rows are stored from the top down.
            const QSize stored = m_reader.size();
            return stored.height() == std::numeric_limits<int>::min()
                       ? QSize()
                       : QSize(stored.width(), std::abs(stored.height()));
        }
        if (m_format == "gif")
            return gifSize();
        if (m_format == "ico")
            return iconSize();
        return {};
    }

    /// The first frame is drawn on the logical screen, whatever the frame's own size. A side that
    /// the screen leaves at 0 is as long as the frame reaches. The reader's size is neither: that
    /// of the first frame alone, for which it reads the whole file.
    QSize gifSize()
    {
        const QByteArray bytes = bytesAt(0, gifFrameSearch);
        const auto number = [&](int at) {
            return at + 2 <= bytes.size() ? qFromLittleEndian<quint16>(bytes.constData() + at) : -1;
        };
        if (bytes.size() < gifHeaderSize)
            return {};
        const QSize screen(number(6), number(8));
        if (!screen.isEmpty())
            return screen;

        int at = gifHeaderSize;
        const auto flags = uchar(bytes[10]);
        if (flags & gifColourTable)
            at += 3 << ((flags & 7) + 1);
        // Extensions come before the frame, each a chain of blocks that ends with an empty one.
        while (at < bytes.size() && bytes[at] == gifExtension) {
            at += 2;
            while (at < bytes.size() && bytes[at] != 0)
                at += 1 + uchar(bytes[at]);
            ++at;
        }
        if (at >= bytes.size() || bytes[at] != gifImage || number(at + 7) < 0)
            return {};
        return {screen.width() > 0 ? screen.width() : number(at + 1) + number(at + 5),
                screen.height() > 0 ? screen.height() : number(at + 3) + number(at + 7)};
    }

    /// The reader decodes the first entry. One that holds a PNG is decoded at the PNG's own size,
    /// whatever the entry claims; a bitmap at most 256 pixels a side, for which its claim will do.
    QSize iconSize()
    {
        const QByteArray entry = bytesAt(0, iconFirstEntryEnd);
        if (entry.size() < iconFirstEntryEnd)
            return {};
        const quint32 imageAt =
            qFromLittleEndian<quint32>(entry.constData() + iconFirstEntryEnd - 4);
        const QByteArray png = bytesAt(imageAt, pngSizeEnd);
        if (!png.startsWith(pngSignature))
            return m_reader.size();
        if (png.size() < pngSizeEnd)
            return {};
        const quint32 width = qFromBigEndian<quint32>(png.constData() + 16);
        const quint32 height = qFromBigEndian<quint32>(png.constData() + 20);
        const quint32 most = std::numeric_limits<int>::max();
        return width > most || height > most ? QSize() : QSize(int(width), int(height));
    }

    /// Read from the file that the reader decodes, which is left where it was.
    QByteArray bytesAt(qint64 offset, qint64 count)
    {
        QIODevice* file = m_reader.device();
        const qint64 was = file->pos();
        const QByteArray bytes = file->seek(offset) ? file->read(count) : QByteArray();
        file->seek(was);
        return bytes;
    }

    QImageReader m_reader;
    QByteArray m_format;
    QSize m_decoded;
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
