#include "tests/support/pictures.h"

#include <QBuffer>
#include <QtEndian>

namespace Testing {

namespace {

constexpr char startOfImage[] = "\xFF\xD8";
constexpr uchar markerStart = 0xFF;
constexpr uchar appData1 = 0xE1;
constexpr uchar baselineFrame = 0xC0;
constexpr quint16 orientationTag = 0x0112;
constexpr quint16 shortType = 3;

template<typename Number>
void append(QByteArray& bytes, Number number)
{
    char big[sizeof(Number)];
    qToBigEndian(number, big);
    bytes.append(big, sizeof big);
}

/// A segment of length-prefixed content, as every marker but the first and last has.
QByteArray segment(uchar marker, const QByteArray& content)
{
    QByteArray bytes;
    append<quint8>(bytes, markerStart);
    append<quint8>(bytes, marker);
    append<quint16>(bytes, content.size() + sizeof(quint16));
    return bytes + content;
}

} // namespace

QByteArray encoded(const QImage& picture, const char* format)
{
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    if (!picture.save(&bytes, format))
        qFatal("Cannot write a %s", format);
    return bytes.data();
}

QByteArray jpegWithOrientation(const QImage& picture, Orientation orientation)
{
    // A big-endian TIFF header, then one directory of a single entry.
    QByteArray exif("Exif\0\0MM\0*", 10);
    append<quint32>(exif, 8);
    append<quint16>(exif, 1);
    append<quint16>(exif, orientationTag);
    append<quint16>(exif, shortType);
    append<quint32>(exif, 1);
    append<quint16>(exif, quint16(orientation));
    append<quint16>(exif, 0); // The value fills four bytes.
    append<quint32>(exif, 0); // No further directory.

    QByteArray jpeg = encoded(picture, "JPG");
    return jpeg.insert(sizeof startOfImage - 1, segment(appData1, exif));
}

QByteArray jpegClaiming(QSize size)
{
    QImage tiny(8, 8, QImage::Format_Grayscale8);
    tiny.fill(Qt::gray);
    QByteArray jpeg = encoded(tiny, "JPG");

    // The frame header: marker, length, precision, then height and width.
    for (int at = sizeof startOfImage - 1; at + 9 <= jpeg.size();) {
        const auto* bytes = reinterpret_cast<const uchar*>(jpeg.constData()) + at;
        if (bytes[1] == baselineFrame) {
            qToBigEndian<quint16>(size.height(), jpeg.data() + at + 5);
            qToBigEndian<quint16>(size.width(), jpeg.data() + at + 7);
            return jpeg;
        }
        at += 2 + qFromBigEndian<quint16>(bytes + 2);
    }
    qFatal("A JPEG without a frame header");
}

} // namespace Testing
