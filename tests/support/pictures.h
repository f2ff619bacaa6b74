#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace Testing {

/// How a rotation tag says to turn the stored picture before it is shown.
enum class Orientation : quint16 {
    Upright = 1,
    TurnedClockwise = 6, ///< As a camera held upright stores its photos.
    TurnedCounterclockwise = 8,
};

/// The picture in that format, as the image writers of Qt write it.
QByteArray encoded(const QImage& picture, const char* format);

/// A JPEG of the picture, as stored, with a rotation tag.
QByteArray jpegWithOrientation(const QImage& picture, Orientation orientation);

/// A JPEG of a few hundred bytes whose header claims that size. Decoded, it is a grey picture of
/// that size, and takes as long and as much memory as a real one.
QByteArray jpegClaiming(QSize size);

} // namespace Testing
