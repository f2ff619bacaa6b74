#pragma once

#include <QSize>
#include <QString>

/// Thumbnails, and pictures for the pages; callable from any thread.
namespace KUtils {

/// Empty when there is no user data folder.
QString thumbnailDir();

/// A path that no other call returns, inside the user's thumbnail folder, which is created. The
/// suffix includes its dot. Empty when there is no user data folder.
QString newThumbnailPath(const QString& suffix);

/// Scales the picture to exactly that size; empty when no thumbnail was written.
QString saveImageThumbnail(const QString& imagePath, QSize size);

/// True when the thumbnail folder is gone.
bool clearThumbnailDir();

/// The address under which a page loads the local picture.
QString toImageSchemeUrl(const QString& path);

/// The picture as PNG in Base64; empty when it cannot be read.
QByteArray imageToBase64(const QString& imagePath);

} // namespace KUtils
