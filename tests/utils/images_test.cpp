#include "utils/images.h"

#include "tests/support/pictures.h"
#include "tests/support/testing.h"

#include <QDir>
#include <QImage>
#include <QSet>
#include <QtEndian>

using namespace Testing;

namespace {

/// A PNG under a misleading name.
QString writePicture()
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = host().path("picture.gif");
    image.save(path, "PNG");
    return path;
}

template<typename Number>
void appendLittleEndian(QByteArray& bytes, Number number)
{
    char little[sizeof(Number)];
    qToLittleEndian(number, little);
    bytes.append(little, sizeof little);
}

/// A GIF of a single white pixel, placed as `frame` says, on a screen of that size. A graphic
/// control block comes before the frame, as most writers put one there.
QByteArray gif(QSize screen, QPoint frame)
{
    QByteArray bytes("GIF89a");
    appendLittleEndian<quint16>(bytes, screen.width());
    appendLittleEndian<quint16>(bytes, screen.height());
    bytes.append("\x80\0\0", 3);               // A table of two colours follows.
    bytes.append("\0\0\0\xFF\xFF\xFF", 6);     // Black and white.
    bytes.append("\x21\xF9\x04\0\0\0\0\0", 8); // Graphic control, then the end of its blocks.
    bytes.append('\x2C');
    appendLittleEndian<quint16>(bytes, frame.x());
    appendLittleEndian<quint16>(bytes, frame.y());
    appendLittleEndian<quint16>(bytes, 1);
    appendLittleEndian<quint16>(bytes, 1);
    bytes.append('\0');
    bytes.append("\x02\x02\x4C\x01\0", 5); // Codes of two bits: clear, colour 1, end.
    bytes.append('\x3B');
    return bytes;
}

/// An icon whose only entry holds the PNG and claims the largest size an entry can name.
QByteArray iconHolding(const QByteArray& png)
{
    QByteArray bytes;
    appendLittleEndian<quint16>(bytes, 0);
    appendLittleEndian<quint16>(bytes, 1); // An icon, not a cursor.
    appendLittleEndian<quint16>(bytes, 1);
    bytes.append("\0\0\0\0", 4); // Width and height 0 mean 256; no palette.
    appendLittleEndian<quint16>(bytes, 1);
    appendLittleEndian<quint16>(bytes, 32);
    appendLittleEndian<quint32>(bytes, png.size());
    appendLittleEndian<quint32>(bytes, bytes.size() + sizeof(quint32));
    return bytes + png;
}

/// A PNG of that size, of one bit a pixel: a few kilobytes, however many pixels.
QByteArray blackPng(QSize size)
{
    QImage image(size, QImage::Format_Mono);
    image.fill(0);
    return encoded(image, "PNG");
}

QImage colours(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

/// The BMP of the picture with its rows stored from the top down, as a negative height says.
QByteArray topDownBmp(const QImage& picture)
{
    QByteArray bmp = encoded(picture, "BMP");
    const qint32 pixelsAt = qFromLittleEndian<qint32>(bmp.constData() + 10);
    const qint32 height = qFromLittleEndian<qint32>(bmp.constData() + 22);
    QByteArray negated;
    appendLittleEndian<qint32>(negated, -height);
    bmp.replace(22, negated.size(), negated);
    const qsizetype rowSize = (bmp.size() - pixelsAt) / height;
    QByteArray rows;
    for (qsizetype at = bmp.size() - rowSize; at >= pixelsAt; at -= rowSize)
        rows += bmp.mid(at, rowSize);
    return bmp.left(pixelsAt) + rows;
}

/// A drawing of that size. Many shapes take the parser a while.
QByteArray svg(QSize size, int shapes)
{
    QByteArray bytes = QString("<svg xmlns='http://www.w3.org/2000/svg' width='%1' height='%2'>")
                           .arg(QString::number(size.width()), QString::number(size.height()))
                           .toUtf8();
    for (int i = 0; i < shapes; ++i)
        bytes += "<rect x='1' y='1' width='5' height='5' fill='red'/>\n";
    return bytes + "</svg>";
}

} // namespace

TEST(Thumbnails, AreScaledExactlyAndClearedWithTheirFolder)
{
    const QString thumbnail = KUtils::saveImageThumbnail(writePicture(), {8, 16});

    EXPECT_TRUE(thumbnail.startsWith(
        host().path("users/u1/tempstorethumbnail/relvanethumbnail/thumbnail_")));
    EXPECT_EQ(QImage(thumbnail, "JPG").size(), QSize(8, 16));
    EXPECT_TRUE(KUtils::clearThumbnailDir());
    EXPECT_FALSE(QFile::exists(thumbnail));
}

TEST(Thumbnails, PathIsEmptyWhenNoneWasWritten)
{
    EXPECT_EQ(KUtils::saveImageThumbnail("", {8, 8}), "");
    EXPECT_EQ(KUtils::saveImageThumbnail(writeFile(host().path("a.png"), "text"), {8, 8}), "");
    EXPECT_EQ(KUtils::saveImageThumbnail(writePicture(), {0, 8}), "");

    writeFile(host().path("users/u1/tempstorethumbnail"), "in the folder's way");
    EXPECT_EQ(KUtils::saveImageThumbnail(writePicture(), {8, 8}), "");
}

TEST(Thumbnails, NamesNeverRepeat)
{
    QSet<QString> paths;
    for (int i = 0; i < 200; ++i)
        paths.insert(KUtils::newThumbnailPath(".jpg"));
    EXPECT_EQ(paths.size(), 200);
}

TEST(Thumbnails, NothingIsMadeOrRemovedWithoutAUserFolder)
{
    const QString bystander = writeFile(host().path("work/file"));
    QDir::setCurrent(host().path("work"));
    host().remove(&KHostServices::cloud);

    EXPECT_EQ(KUtils::newThumbnailPath(".jpg"), "");
    EXPECT_FALSE(KUtils::clearThumbnailDir());
    EXPECT_TRUE(QFile::exists(bystander));
}

TEST(Images, Base64IsAPngOrEmpty)
{
    const QByteArray png = QByteArray::fromBase64(KUtils::imageToBase64(writePicture()));
    EXPECT_EQ(QImage::fromData(png, "PNG").size(), QSize(40, 20));
    EXPECT_EQ(KUtils::imageToBase64(host().path("missing.png")), "");
}

// Each is measured as it decodes, whatever its header claims, and a drawing not at all, since only
// parsing it whole would measure it: the page asks on the GUI thread. Thumbnails are made off it.
TEST(Pictures, AreMeasuredAsTheyDecodeAndNeverDecodedPastThePixelLimit)
{
    const struct
    {
        const char* name;
        QByteArray content;
        QSize size;
        bool thumbnail;
    } cases[] = {
        {"screen.gif", gif({9000, 9000}, {0, 0}), {9000, 9000}, false},
        {"small.gif", gif({6, 4}, {2, 1}), {6, 4}, true},
        {"noscreen.gif", gif({0, 0}, {5, 3}), {6, 4}, true},
        {"iconic.png", iconHolding(blackPng({9000, 9000})), {9000, 9000}, false},
        {"small.ico", iconHolding(blackPng({40, 20})), {40, 20}, true},
        {"drawn.ico", encoded(colours({16, 16}), "ICO"), {16, 16}, true},
        {"drawing.png", svg({30, 20}, 100'000), {}, true},
        {"poster.svg", svg({9000, 9000}, 1), {}, false},
        {"topdown.bmp", topDownBmp(colours({7, 5})), {7, 5}, true},
        {"bottomup.bmp", encoded(colours({7, 5}), "BMP"), {7, 5}, true},
        {"plain.png", encoded(colours({7, 5}), "PNG"), {7, 5}, true},
        {"turned.jpg",
         jpegWithOrientation(colours({40, 20}), Orientation::TurnedClockwise),
         {20, 40},
         true},
    };
    for (const auto& [name, content, size, thumbnail] : cases) {
        SCOPED_TRACE(name);
        const QString path = writeFile(host().path(name), content);

        EXPECT_EQ(KUtils::imageSize(path), size);
        const QString written = KUtils::saveImageThumbnail(path, {8, 16});
        EXPECT_EQ(written.isEmpty(), !thumbnail);
        if (thumbnail) {
            EXPECT_EQ(QImage(written, "JPG").size(), QSize(8, 16));
        }
        EXPECT_EQ(KUtils::imageToBase64(path).isEmpty(), !thumbnail);
    }
}
