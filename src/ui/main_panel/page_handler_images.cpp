#include "ui/main_panel/page_handler.h"

#include "ui/image_scheme_handler.h"
#include "ui/page_call.h"
#include "utils/images.h"
#include "utils/log.h"

#include <QImage>
#include <QUrl>

namespace {
enum class Error { EmptyPath = 1 };
}

void KRelvaneJsHandle::getImageSchemePath(KxWebViewJSContext& context)
{
    PageCall call(context);
    const QString path = call.text("path");
    if (path.isEmpty())
        return;

    KTransferImageSchemeHandler::instance().allowPath(path);
    call.setResult(KUtils::toImageSchemeUrl(QUrl::toPercentEncoding(path)));
}

void KRelvaneJsHandle::getImageSize(KxWebViewJSContext& context)
{
    PageCall call(context);
    const QString path = call.text("path");
    if (path.isEmpty()) {
        KUtils::logWarning("arg is null");
        return call.fail(Error::EmptyPath);
    }

    const QImage image(path);
    if (!image.isNull()) {
        call.reply("width", image.width());
        call.reply("height", image.height());
    }
    call.setResult(!image.isNull());
}

void KRelvaneJsHandle::getImageThumbnail(KxWebViewJSContext& context)
{
    PageCall call(context);
    const QString path = call.text("path");
    if (path.isEmpty()) {
        KUtils::logWarning("arg is null");
        return call.fail(Error::EmptyPath);
    }

    const QSize size(call.arg("width").toInt(), call.arg("height").toInt());
    const QString thumbnail = KUtils::saveImageThumbnail(path, size);
    if (!thumbnail.isEmpty())
        call.reply("thumbnailPath", thumbnail);
    call.setResult(!thumbnail.isEmpty());
}
