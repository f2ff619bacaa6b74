/*
 * Sends clipboard data through the page's calls and reads it back from the system clipboard or
 * through the page. Plain data goes in as text and comes out in base64; images go in as bytes and
 * come out as a file.
 */
#include "tests/ui/page_handler/handler_fixture.h"

#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

using namespace Testing;

namespace {

using PageClipboard = HandlerTest;

QImage picture()
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
}

} // namespace

TEST_F(PageClipboard, TakesPlainTextsAndGivesThemInBase64)
{
    // The empty item is skipped, and of two uri lists the later one wins: "L2I=" is "/b". The own
    // type reaches the system clipboard but is not handed back to the page.
    EXPECT_EQ(call("setClipboardData", json(R"({"dataArray":[{},
        {"type":"text/uri-list","data":"/a"}, {"type":"text/uri-list","data":"/b"},
        {"type":"text/plain","data":"ä"}, {"type":"text/html","data":"<b>"},
        {"type":"x/own","data":"raw"}]})")),
              yes);

    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data("x/own"), "raw");
    EXPECT_EQ(call("getClipboardData"), json(R"({"dataArray":[{"type":"text/html","data":"PGI+"},
        {"type":"text/plain","data":"w6Q="}, {"type":"text/uri-list","data":["L2I="]}]})"));

    // A call without dataArray empties the clipboard.
    call("setClipboardData");
    EXPECT_EQ(call("getClipboardData"), json(R"({"dataArray":[]})"));
}

TEST_F(PageClipboard, ImageGoesInAsBytesAndComesOutAsAFile)
{
    // Qt takes its temporary directory from TMPDIR, so this must precede the first image.
    qputenv("TMPDIR", host().path("").toUtf8());
    const auto roundTrip = [this](const QByteArray& bytes) {
        const QJsonObject item{{"type", "image/base64"}, {"data", QString(bytes.toBase64())}};
        call("setClipboardData", {{"dataArray", QJsonArray{item}}});
        return call("getClipboardData").value("dataArray").toArray();
    };

    QBuffer bitmap;
    picture().save(&bitmap, "BMP");
    const QJsonObject item = roundTrip(bitmap.data()).at(0).toObject();
    // The decoded data is a file path, which QImage opens as PNG though a BMP was put in.
    EXPECT_EQ(QImage(QByteArray::fromBase64(item["data"].toString().toUtf8()), "PNG"), picture());

    EXPECT_EQ(roundTrip("not an image"), QJsonArray());
}
