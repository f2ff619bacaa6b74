#include "ui/page_call.h"

#include "sdk/runtime/json_helper.h"
#include "sdk/webview/js_api_handler.h"

PageCall::PageCall(KxWebViewJSContext& context)
    : m_context(context)
    , m_args(KxWebViewJSApiHandler::parseContextArgs(context))
{
}

void PageCall::reply(const char* key, const QVariant& value)
{
    m_context.reply()[key] = JsonHelper::variantToJsonValue(value);
}
