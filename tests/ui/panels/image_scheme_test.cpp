/*
 * Checks which local files the transferimg scheme hands to a page. A path must first be allowed on
 * the handler, and a request is then matched against the allowed paths after decoding and tidying.
 * The last test runs the whole way with a real page, using the shared handler instance.
 */
#include "ui/image_scheme_handler.h"

#include "tests/ui/panels/panel_fixture.h"
#include "ui/panel_js_handle.h"

#include <QFile>
#include <QImage>

using namespace Testing;

namespace {

QString urlOf(const QString& path)
{
    // Encodes slashes too, and turns a literal percent sign into %25, so a file name containing
    // "%41" is not mistaken for one containing "A".
    return "transferimg://" + QUrl::toPercentEncoding(path);
}

TEST(ImageScheme, ServesOnlyRegularFilesThatWereHandedOut)
{
    const QString picture = writeFile(host().path("pics/a %41 ü.PNG"), "bytes");
    const QString empty = writeFile(host().path("pics/empty"));
    const QString secret = writeFile(host().path("private/a %41 ü.PNG"), "secret");
    writeFile(host().path("private/sub/file"));
    // Followed on disk, pics/link/.. leads to the private directory; shortened as text, it leads
    // back to pics. The case below expects the content from pics.
    QFile::link(host().path("private/sub"), host().path("pics/link"));

    KTransferImageSchemeHandler handler;
    // A directory, a missing file and an empty path are allowed here as well, to show that being
    // allowed is not enough to be served.
    for (const QString& path :
         {picture, empty, host().path("pics"), host().path("gone"), QString()})
        handler.allowPath(path);

    // nullopt means that the request was refused, while an empty text is the content of an empty
    // file that was served. The scheme is matched with its exact case.
    const std::pair<QString, std::optional<QByteArray>> cases[] = {
        {urlOf(picture), "bytes"},
        {"transferimg://" + empty, ""},
        {urlOf(host().path("pics/link/../a %41 ü.PNG")), "bytes"},
        {urlOf(secret), std::nullopt},
        {urlOf(host().path("pics/../private/a %41 ü.PNG")), std::nullopt},
        {urlOf(host().path("pics")), std::nullopt},
        {urlOf(host().path("gone")), std::nullopt},
        {"transferimg://", std::nullopt},
        {"TransferImg://" + empty, std::nullopt},
    };
    for (const auto& [url, content] : cases)
        EXPECT_EQ(fetch(handler, url), content) << url.toStdString();
}

TEST(ImageScheme, TakesTheTypeFromTheLastSuffixOfTheFileName)
{
    // Only the part after the last dot of the file name counts: a.tar.gz goes by gz, and the dot
    // in the directory p.png is ignored. Unknown suffixes and other schemes fall back to
    // text/html.
    const std::pair<const char*, const char*> cases[] = {
        {"transferimg://%2Fp%2Fa.PNG", "image/png"},
        {"transferimg:///p/a.jfif", "image/pipeg"},
        {"transferimg:///p/a.tar.gz", "application/gzip"},
        {"transferimg:///p.png/a", "text/html"},
        {"transferimg:///p/a.unknown", "text/html"},
        {"file:///p/a.png", "text/html"},
    };
    for (const auto& [url, type] : cases)
        EXPECT_EQ(KTransferImageSchemeHandler().mimeType(url), type) << url;
}

TEST_F(PanelTest, TheMainPageRendersAPictureThatWasHandedOutAndNoOther)
{
    const QString allowed = host().path("a #1 %41 ü.png");
    const QString other = host().path("other.png");
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(allowed) && picture.save(other));
    KTransferImageSchemeHandler::instance().allowPath(allowed);

    // Both addresses go into a single arg() call. With two chained calls, the "%2F" in the first
    // address would be taken for the placeholder %2. The script reports through setInternalHosts,
    // and the dash keeps both widths in one entry because hosts are separated by commas.
    setPageScript(QString(R"(
        if (!location.hash) {
            const width = url => new Promise(resolve => {
                const image = new Image();
                image.onload = image.onerror = () => resolve(image.naturalWidth);
                image.src = clientAPI.imageUrl(url);
            });
            Promise.all([width("%1"), width("%2")]).then(widths => clientAPI.call(
                "relvane", "setInternalHosts", { hosts: widths.join("-") }));
        })")
                      .arg(urlOf(allowed), urlOf(other))
                      .toUtf8());

    // The engine starts for a panel that has no use for the scheme.
    openSendPanel();
    createMainPanel();
    QSet<QString> widths;
    QObject::connect(qobject_cast<KPanelJsHandle*>(page->root()->handler("relvane")),
                     &KPanelJsHandle::sigSetInternalHosts, page.get(),
                     [&](const QSet<QString>& reported) { widths = reported; });

    ASSERT_TRUE(waitUntil([&] { return !widths.isEmpty(); }));
    // The allowed picture is 7 pixels wide; the one that was not handed out fails to load and
    // reports 0.
    EXPECT_EQ(*widths.begin(), "7-0");
}

} // namespace
