#include "ui/main_panel/page_handler.h"

#include "sdk/webview/js_object.h"
#include "ui/image_scheme_handler.h"
#include "ui/page_call.h"
#include "utils/images.h"
#include "utils/log.h"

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

    const QSize size = KUtils::imageSize(path);
    if (size.isValid()) {
        call.reply("width", size.width());
        call.reply("height", size.height());
    }
    call.setResult(size.isValid());
}

void KRelvaneJsHandle::getImageThumbnail(KxWebViewJSContext& context)
{
    PageCall call(context);
    const QString path = call.text("path");
    if (path.isEmpty()) {
        KUtils::logWarning("arg is null");
        return call.fail(Error::EmptyPath);
    }

    // A large picture takes a while to decode, in which both panels must go on. The kept context
    // answers.
    const auto publish = [this, context](const QString& thumbnail) mutable {
        PageCall answer(context);
        if (!thumbnail.isEmpty())
            answer.reply("thumbnailPath", thumbnail);
        answer.setResult(!thumbnail.isEmpty());
        if (KxWebViewAsynJSObject* page = jsObject())
            page->publishResult(context);
    };
    const QSize size(call.arg("width").toInt(), call.arg("height").toInt());
    KUtils::saveImageThumbnailInBackground(this, path, size, publish);
}
