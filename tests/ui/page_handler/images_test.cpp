/*
 * Drives the page's image calls against pictures written to the host's folder and checks sizes,
 * thumbnails and addresses. A test makes a source file, asks the handler by method name, and then
 * opens the thumbnail path from the reply to see what really landed on disk. Reading the size and
 * decoding the pixels are checked apart, because a picture may be measurable and still be refused
 * a thumbnail. Thumbnails are answered later than the call returns, so a test that looks at the
 * timing has to poll for the reply.
 */
#include "tests/ui/page_handler/handler_fixture.h"

#include "tests/support/pictures.h"
#include "ui/image_scheme_handler.h"

#include <QDir>
#include <QImage>

using namespace Testing;

namespace {

struct PageImages : HandlerTest
{
    QJsonObject thumbnail(const QString& path, QSize size)
    {
        return call("getImageThumbnail",
                    {{"path", path}, {"width", size.width()}, {"height", size.height()}});
    }

    // Listed before and after a refused request, so a half-made thumbnail left behind would show.
    const QString thumbnailDir = host().path("users/u1/tempstorethumbnail/relvanethumbnail");
};

QImage picture()
{
    // The sides differ, so a swapped width and height would show.
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
}

/// Blue on the left, red on the right, as stored.
QImage halves()
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width() / 2; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    }
    return image;
}

/// The colour of each quarter, row by row: b for blue, r for red.
QString quarters(const QImage& image)
{
    // Samples the middle of each quarter: in a 40x20 image that is x 10 and 30, y 5 and 15. Blue
    // is compared with red instead of with an exact colour, because JPEG and scaling shift the
    // values.
    QString colours;
    for (int row : {1, 3}) {
        for (int column : {1, 3}) {
            const QRgb pixel = image.pixel(image.width() * column / 4, image.height() * row / 4);
            colours += qBlue(pixel) > qRed(pixel) ? 'b' : 'r';
        }
    }
    return colours;
}

} // namespace

TEST_F(PageImages, AreMeasuredAndScaled)
{
    const QString path = host().path("a.png");
    picture().save(path);

    EXPECT_EQ(call("getImageSize", {{"path", path}}),
              json(R"({"result":true,"width":6,"height":4})"));
    // 6x4 becomes exactly 10x5, so the thumbnail is enlarged and takes the asked size even where
    // the proportions differ.
    const QJsonObject reply = thumbnail(path, {10, 5});
    EXPECT_EQ(reply["result"], true);
    EXPECT_EQ(QImage(reply["thumbnailPath"].toString()).size(), QSize(10, 5));
    EXPECT_EQ(call("getImageThumbnail", {{"path", path}}), no);
}

TEST_F(PageImages, ThatCannotBeReadGiveNoResult)
{
    const QJsonObject args{
        {"path", writeFile(host().path("a.png"), "text")}, {"width", 9}, {"height", 9}};
    for (const char* method : {"getImageSize", "getImageThumbnail"}) {
        EXPECT_EQ(call(method, args), no);
        // A missing path is told apart from an unreadable file by error 1.
        EXPECT_EQ(call(method), json(R"({"result":false,"error":1})"));
    }
}

TEST_F(PageImages, ArePortraitOrLandscapeAsTheirRotationTagSays)
{
    const struct
    {
        Orientation orientation;
        QSize shown;
        QString quarters;
    } cases[] = {
        {Orientation::Upright, {40, 20}, "brbr"},
        {Orientation::TurnedClockwise, {20, 40}, "bbrr"},
        {Orientation::TurnedCounterclockwise, {20, 40}, "rrbb"},
    };
    // A clockwise turn brings the stored left half to the top, so blue fills the upper row,
    // "bbrr", and 40x20 is shown as 20x40.
    for (const auto& [orientation, shown, colours] : cases) {
        SCOPED_TRACE(int(orientation));
        const QString path =
            writeFile(host().path("photo.jpg"), jpegWithOrientation(halves(), orientation));

        const QJsonObject size = call("getImageSize", {{"path", path}});
        EXPECT_EQ(QSize(size["width"].toInt(), size["height"].toInt()), shown);

        const QImage small(thumbnail(path, shown / 2)["thumbnailPath"].toString());
        EXPECT_EQ(small.size(), shown / 2);
        EXPECT_EQ(quarters(small), colours);
    }
}

TEST_F(PageImages, ThumbnailIsMadeWhileTheGuiThreadGoesOn)
{
    const QString path = host().path("a.png");
    picture().save(path);

    const QString callId =
        page.start("relvane", "getImageThumbnail", {{"path", path}, {"width", 3}, {"height", 2}});
    // Answered as the call returns, it would have been decoded on the GUI thread.
    EXPECT_TRUE(page.replies(callId).isEmpty());

    ASSERT_TRUE(waitUntil([&] { return !page.replies(callId).isEmpty(); }));
    EXPECT_EQ(QImage(page.replies(callId).value(0)["thumbnailPath"].toString()).size(),
              QSize(3, 2));
}

TEST_F(PageImages, PictureThatClaimsTooManyPixelsIsMeasuredButNeverDecoded)
{
    // 23000 x 23000 is 529 million pixels, over 2 GB at four bytes each, while the size can be
    // read from the header alone.
    const QString path = writeFile(host().path("claim.jpg"), jpegClaiming({23000, 23000}));

    EXPECT_EQ(call("getImageSize", {{"path", path}}),
              json(R"({"result":true,"width":23000,"height":23000})"));
    const QStringList before = QDir(thumbnailDir).entryList(QDir::Files);
    EXPECT_EQ(thumbnail(path, {560, 560}), no);
    EXPECT_EQ(QDir(thumbnailDir).entryList(QDir::Files), before);
}

TEST_F(PageImages, AddressEncodesTheWholePathAndServesThePicture)
{
    // The slash, space and hash are escaped, and the ä becomes its two UTF-8 bytes. A bare # would
    // start the fragment and cut the path off there.
    EXPECT_EQ(call("getImageSchemePath", {{"path", "/p/a b#ä.png"}})["result"],
              "transferimg://%2Fp%2Fa%20b%23%C3%A4.png");
    EXPECT_EQ(call("getImageSchemePath"), QJsonObject());

    const QString path = writeFile(host().path("a b#ä.png"), "bytes");
    const QString url = call("getImageSchemePath", {{"path", path}})["result"].toString();
    EXPECT_EQ(fetch(KTransferImageSchemeHandler::instance(), url), QByteArray("bytes"));
}
