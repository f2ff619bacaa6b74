#include "tests/ui/page_handler/handler_fixture.h"

#include "ui/image_scheme_handler.h"

#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

using namespace Testing;

namespace {

using PageClipboard = HandlerTest;
using PageImages = HandlerTest;

QImage picture()
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
}

} // namespace

TEST_F(PageClipboard, TakesPlainTextsAndGivesThemInBase64)
{
    EXPECT_EQ(call("setClipboardData", json(R"({"dataArray":[{},
        {"type":"text/uri-list","data":"/a"}, {"type":"text/uri-list","data":"/b"},
        {"type":"text/plain","data":"ä"}, {"type":"text/html","data":"<b>"},
        {"type":"x/own","data":"raw"}]})")),
              yes);

    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data("x/own"), "raw");
    EXPECT_EQ(call("getClipboardData"), json(R"({"dataArray":[{"type":"text/html","data":"PGI+"},
        {"type":"text/plain","data":"w6Q="}, {"type":"text/uri-list","data":["L2I="]}]})"));

    call("setClipboardData");
    EXPECT_EQ(call("getClipboardData"), json(R"({"dataArray":[]})"));
}

TEST_F(PageClipboard, ImageGoesInAsBytesAndComesOutAsAFile)
{
    qputenv("TMPDIR", host().path("").toUtf8());
    const auto roundTrip = [this](const QByteArray& bytes) {
        const QJsonObject item{{"type", "image/base64"}, {"data", QString(bytes.toBase64())}};
        call("setClipboardData", {{"dataArray", QJsonArray{item}}});
        return call("getClipboardData").value("dataArray").toArray();
    };

    QBuffer bitmap;
    picture().save(&bitmap, "BMP");
    const QJsonObject item = roundTrip(bitmap.data()).at(0).toObject();
    EXPECT_EQ(QImage(QByteArray::fromBase64(item["data"].toString().toUtf8()), "PNG"), picture());

    EXPECT_EQ(roundTrip("not an image"), QJsonArray());
}

TEST_F(PageImages, AreMeasuredAndScaled)
{
    const QString path = host().path("a.png");
    picture().save(path);

    EXPECT_EQ(call("getImageSize", {{"path", path}}),
              json(R"({"result":true,"width":6,"height":4})"));
    const QJsonObject reply =
        call("getImageThumbnail", {{"path", path}, {"width", 10}, {"height", 5}});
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
        EXPECT_EQ(call(method), json(R"({"result":false,"error":1})"));
    }
}

TEST_F(PageImages, AddressEncodesTheWholePathAndServesThePicture)
{
    EXPECT_EQ(call("getImageSchemePath", {{"path", "/p/a b#ä.png"}})["result"],
              "transferimg://%2Fp%2Fa%20b%23%C3%A4.png");
    EXPECT_EQ(call("getImageSchemePath"), QJsonObject());

    const QString path = writeFile(host().path("a b#ä.png"), "bytes");
    const QString url = call("getImageSchemePath", {{"path", path}})["result"].toString();
    EXPECT_EQ(fetch(KTransferImageSchemeHandler::instance(), url), QByteArray("bytes"));
}
