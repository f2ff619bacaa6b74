#include "ui/main_panel/page_handler.h"

#include "ui/page_call.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryFile>
#include <QUrl>

// The two directions share the type names but not the encoding: the page gets texts and paths in
// Base64, and gives them plain.

namespace {

constexpr char htmlType[] = "text/html";
constexpr char textType[] = "text/plain";
constexpr char imageType[] = "image/base64";
constexpr char filesType[] = "text/uri-list";

QVariantMap item(const char* type, const QVariant& data)
{
    return {{"type", type}, {"data", data}};
}

/// The file stays, since the message that the page makes of it refers to it. Empty on failure.
QString saveToTempFile(const QImage& image)
{
    constexpr int quality = 100;
    QTemporaryFile file(QDir::tempPath() + "/temp_XXXXXX.png");
    if (!file.open() || !image.save(&file, "PNG", quality) || !file.flush())
        return {};
    file.setAutoRemove(false);
    return file.fileName();
}

QStringList localFilesOf(const QList<QUrl>& urls)
{
    QStringList files;
    for (const QUrl& url : urls) {
        if (url.isValid() && !url.toLocalFile().isEmpty())
            files.append(toPageBase64(url.toLocalFile()));
    }
    return files;
}

QVariantList readItems(const QMimeData& mime)
{
    QVariantList items;
    if (mime.hasHtml())
        items.append(item(htmlType, toPageBase64(mime.html())));
    if (mime.hasText())
        items.append(item(textType, toPageBase64(mime.text())));
    if (mime.hasImage()) {
        if (const QString path = saveToTempFile(mime.imageData().value<QImage>()); !path.isEmpty())
            items.append(item(imageType, toPageBase64(path)));
    }
    if (mime.hasUrls())
        items.append(item(filesType, localFilesOf(mime.urls())));
    return items;
}

void writeItem(QMimeData& mime, const QString& type, const QString& data)
{
    if (type == htmlType)
        mime.setHtml(data);
    else if (type == textType)
        mime.setText(data);
    else if (type == imageType)
        mime.setImageData(QImage::fromData(QByteArray::fromBase64(data.toUtf8())));
    else if (type != filesType)
        mime.setData(type, data.toUtf8());
    else if (const QUrl url = QUrl::fromLocalFile(data); url.isValid())
        mime.setUrls({url});
}

} // namespace

void KRelvaneJsHandle::getClipboardData(KxWebViewJSContext& context)
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    PageCall(context).reply("dataArray", mime ? readItems(*mime) : QVariantList());
}

void KRelvaneJsHandle::setClipboardData(KxWebViewJSContext& context)
{
    PageCall call(context);
    auto mime = std::make_unique<QMimeData>();
    for (const QVariant& element : call.arg("dataArray").toList()) {
        if (const QVariantMap entry = element.toMap(); !entry.isEmpty())
            writeItem(*mime, entry["type"].toString(), entry["data"].toString());
    }
    QGuiApplication::clipboard()->setMimeData(mime.release());
    call.setResult(true);
}
