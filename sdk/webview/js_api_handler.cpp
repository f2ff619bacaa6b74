#include "sdk/webview/js_api_handler.h"

#include "sdk/runtime/json_helper.h"
#include "sdk/webview/js_object.h"

KxWebViewJSApiHandler::KxWebViewJSApiHandler(QObject* parent, KxWebViewAsynJSObject* jsObject)
    : QObject(parent)
    , m_jsObject(jsObject)
{
}

KxWebViewJSApiHandler::~KxWebViewJSApiHandler() = default;

KxWebViewAsynJSObject* KxWebViewJSApiHandler::jsObject() const
{
    // A root object is its own; the cast also fails for one that is being destroyed.
    QObject* root = m_jsObject ? m_jsObject.data() : const_cast<KxWebViewJSApiHandler*>(this);
    return qobject_cast<KxWebViewAsynJSObject*>(root);
}

KxWebViewContainer* KxWebViewJSApiHandler::container() const
{
    const KxWebViewAsynJSObject* root = jsObject();
    return root ? root->pageRunner() : nullptr;
}

QVariantMap KxWebViewJSApiHandler::parseContextArgs(const KxWebViewJSContext& context)
{
    return context.m_call->args;
}

void KxWebViewJSApiHandler::sendPageEvent(const QString& name, const QString& jsonText) const
{
    const KxWebViewAsynJSObject* root = jsObject();
    if (KxJSApiEventHandler* sink = root ? root->eventHandler() : nullptr)
        sink->raiseEvent(name, jsonText);
}

void KxWebViewJSApiHandler::sendPageEvent(const QString& name, const QJsonObject& payload) const
{
    sendPageEvent(name, JsonHelper::convertQJsonToString(payload));
}
