/*
 * Fetches stored files into a local folder, either as a full copy from the cloud or as a thumbnail
 * from the temporary space. Both functions read the manifest first, so that its size and checksum
 * can settle what to do before anything is downloaded, and both download into a PartialFile. The
 * copy is then moved to a free name, while the thumbnail's source is decoded, saved in small and
 * removed.
 */
#include "host/bus/transfer/stored_files.h"

#include "host/bus/transfer/file_names.h"
#include "host/bus/transfer/file_store.h"
#include "host/bus/transfer/partial_file.h"

#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QScopeGuard>

namespace Bus {

namespace {

constexpr qint64 largestPicture = 64 * 1024 * 1024;
// A small file can claim any number of pixels, and each takes four bytes to decode.
constexpr qint64 mostPixels = 64'000'000;
constexpr int thumbnailQuality = 88;

bool isCopyOf(const Manifest& manifest, const QString& path, const StopSignal& stop)
{
    QFile file(path);
    // The size is compared first, so that a file of another length is ruled out without being
    // read.
    if (!QFileInfo(path).isFile() || file.size() != manifest.size
        || !file.open(QIODevice::ReadOnly))
        return false;
    Checksum checksum;
    checksum.addFrom(file, manifest.size, stop);
    return checksum.hex() == manifest.checksum;
}

QImage readScaledDown(const QString& path, int maxEdge)
{
    QImageReader reader(path);
    // The scratch path is made from an id alone, so its name cannot tell the picture's format.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // The product is taken in 64 bits, as 65,536 by 65,536 would overflow an int. A picture of
    // 8,000 by 8,000 just passes.
    if (size.isEmpty() || qint64(size.width()) * size.height() > mostPixels)
        throw Interruption(Outcome::Failed, "the file is no picture, or too large a one");
    // Smaller pictures keep their size. With an edge of 100, one of 5,000 by 10 scales to 100 by
    // 0, and expandedTo makes that 100 by 1.
    if (size.width() > maxEdge || size.height() > maxEdge)
        reader.setScaledSize(size.scaled(maxEdge, maxEdge, Qt::KeepAspectRatio).expandedTo({1, 1}));

    QImage image = reader.read();
    if (image.isNull())
        throw Interruption(Outcome::Failed, reader.errorString());
    return image;
}

QString savePicture(const QImage& image, const QString& pathWithoutSuffix)
{
    // JPEG has no alpha channel, so transparent pictures become PNG, with Qt's default quality.
    const char* format = image.hasAlphaChannel() ? "png" : "jpg";
    QSaveFile file(pathWithoutSuffix + '.' + format);
    const int quality = image.hasAlphaChannel() ? -1 : thumbnailQuality;
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, format, quality) || !file.commit())
        throw Interruption(Outcome::Failed, "the thumbnail could not be written");
    return file.fileName();
}

} // namespace

QString fetchCloudCopy(const Connection& connection, const QString& fileId, const QString& folder,
                       const StopSignal& stop)
{
    FileStore store(connection, FileStore::Kind::Cloud);
    const Manifest manifest = store.manifest(fileId, stop);
    // Ends at the first number whose path is free or holds the same content. If 0 and 1 are other
    // files and 2 does not exist, the file is downloaded.
    for (int number = 0;; ++number) {
        const QString path = numberedPath(folder, manifest.name, number);
        if (!QFileInfo::exists(path))
            break;
        if (isCopyOf(manifest, path, stop))
            return path;
    }
    PartialFile file(folder, fileId, manifest.size);
    store.download(fileId, manifest, file, stop);
    return file.moveToFreeName(manifest.name);
}

QString fetchThumbnail(const Connection& connection, const QString& fileId, int maxEdge,
                       const QString& folder, const StopSignal& stop)
{
    if (maxEdge < 1)
        throw Interruption(Outcome::Failed, "a thumbnail needs a size");
    FileStore store(connection, FileStore::Kind::TempSpace);
    const Manifest manifest = store.manifest(fileId, stop);
    if (manifest.size > largestPicture)
        throw Interruption(Outcome::Failed, "the file is too large for a thumbnail");

    // An id of its own lets several thumbnails of one picture be made at once.
    const QString scratchId = newFileId();
    const QString scratchPath = PartialFile::pathIn(folder, scratchId);
    // Declared before the PartialFile, so it runs after that object is gone, and also when the
    // download or the decoding throws.
    const auto cleanUp = qScopeGuard([&] { QFile::remove(scratchPath); });
    PartialFile picture(folder, scratchId, manifest.size);
    store.download(fileId, manifest, picture, stop);
    return savePicture(readScaledDown(scratchPath, maxEdge),
                       QString("%1/thumbnail_%2_%3").arg(folder, fileId, QString::number(maxEdge)));
}

} // namespace Bus
