#pragma once

#include <QSize>
#include <QString>

#include <functional>

class QObject;

/// Thumbnails, and pictures for the pages; callable from any thread unless said otherwise.
///
/// A picture is taken as it is shown, its rotation tag applied, and measured as it will decode. One
/// of more than 64 million pixels is measured but never decoded.
namespace KUtils {

/// Empty when there is no user data folder.
QString thumbnailDir();

/// A path that no other call returns, inside the user's thumbnail folder, which is created. The
/// suffix includes its dot. Empty when there is no user data folder.
QString newThumbnailPath(const QString& suffix);

/// Read from a few of the file's bytes; invalid when the file is no picture, or a drawing (SVG),
/// which only parsing it whole would measure.
QSize imageSize(const QString& path);

/// Scales the picture to exactly that size; empty when no thumbnail was written. Decoding takes a
/// while: not on the GUI thread.
QString saveImageThumbnail(const QString& imagePath, QSize size);

/// As saveImageThumbnail(), on the module's picture thread, one picture after another in the order
/// asked; hands the result to `done` on the GUI thread, unless `receiver` is gone by then. The
/// thumbnail goes to the folder of the user signed in at the call. Called on the GUI thread.
void saveImageThumbnailInBackground(QObject* receiver, const QString& imagePath, QSize size,
                                    std::function<void(QString thumbnailPath)> done);

/// True when the thumbnail folder is gone.
bool clearThumbnailDir();

/// The address under which a page loads the local picture.
QString toImageSchemeUrl(const QString& path);

/// The picture as PNG in Base64; empty when it cannot be read.
QByteArray imageToBase64(const QString& imagePath);

} // namespace KUtils
