#include "sdk/webview/js_object.h"

#include "sdk/uikit/draw_helper.h"
#include "sdk/webview/container.h"

#include <QMetaMethod>
#include <QWidget>

#include <json/writer.h>

namespace {

/// An invalid method unless the handler has a page method of exactly that name.
QMetaMethod findPageMethod(const QObject& handler, const QString& name)
{
    const QByteArray signature = name.toUtf8() + "(KxWebViewJSContext&)";
    const QMetaObject* meta = handler.metaObject();
    const QMetaMethod method = meta->method(meta->indexOfSlot(signature));
    // The look-up stops at a NUL, so a name could otherwise bring its own parameter list.
    return method.methodSignature() == signature ? method : QMetaMethod();
}

QString toText(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return QString::fromStdString(Json::writeString(builder, value));
}

} // namespace

void KxJSApiEventHandler::raiseEvent(const QString& name, const QString& jsonText)
{
    emit eventRaised(name, jsonText);
}

KxWebViewAsynJSObject::KxWebViewAsynJSObject(QObject* parent, KxWebViewContainer* pageRunner)
    : KxWebViewJSApiHandler(parent, nullptr)
    , m_pageRunner(pageRunner)
    , m_events(new KxJSApiEventHandler(this))
{
}

KxWebViewAsynJSObject::~KxWebViewAsynJSObject() = default;

void KxWebViewAsynJSObject::initHandlers()
{
    m_handlersValid = true;
}

void KxWebViewAsynJSObject::setHandler(const QString& name, KxWebViewJSApiHandler* handler)
{
    m_handlers.insert(name, handler);
}

KxWebViewJSApiHandler* KxWebViewAsynJSObject::handler(const QString& name)
{
    return name.isEmpty() ? this : m_handlers.value(name).data();
}

KxWebViewContainer* KxWebViewAsynJSObject::pageRunner() const
{
    return m_pageRunner;
}

bool KxWebViewAsynJSObject::invoke(const QString& callId, const QString& handlerName,
                                   const QString& method, const QVariantMap& args)
{
    KxWebViewJSApiHandler* target = handler(handlerName);
    const QMetaMethod slot = target ? findPageMethod(*target, method) : QMetaMethod();
    if (!slot.isValid())
        return false;

    KxWebViewJSContext context;
    *context.m_call = {.id = callId, .args = args};

    // A slot that shows a dialog turns the event loop, in which this object may be deleted.
    const QPointer<QObject> alive(this);
    slot.invoke(target, Qt::DirectConnection, Q_ARG(KxWebViewJSContext&, context));

    const bool answersLater = context.m_call.use_count() > 1;
    if (alive && !answersLater && !context.m_call->answered)
        publishResult(context);
    return true;
}

void KxWebViewAsynJSObject::publishResult(const KxWebViewJSContext& context)
{
    context.m_call->answered = true;
    emit resultPublished(context.m_call->id, toText(context.reply()));
}

void KxWebViewAsynJSObject::startWindowDrag(KxWebViewJSContext&)
{
    if (m_pageRunner)
        m_pageRunner->startWindowDrag();
}

void KxWebViewAsynJSObject::minimizeWindow(KxWebViewJSContext&)
{
    if (QWidget* target = window())
        target->showMinimized();
}

void KxWebViewAsynJSObject::closeWindow(KxWebViewJSContext&)
{
    if (QWidget* target = window())
        target->close();
}

void KxWebViewAsynJSObject::getAppearance(KxWebViewJSContext& context)
{
    context.reply()["dark"] = KDrawHelper::isDarkTheme();
}

QWidget* KxWebViewAsynJSObject::window() const
{
    const QWidget* view = m_pageRunner ? m_pageRunner->getWebView() : nullptr;
    return view ? view->window() : nullptr;
}
