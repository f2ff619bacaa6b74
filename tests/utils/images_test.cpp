#include "utils/images.h"

#include "tests/support/testing.h"

#include <QDir>
#include <QImage>
#include <QSet>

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
