#include "sdk/webview/page_bridge.h"

#include "sdk/runtime/json_helper.h"
#include "sdk/webview/js_object.h"

#include <QFile>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScriptCollection>

namespace zvowebview {

namespace {

QString readResource(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

/// An injected script is not subject to the page's content security policy.
QWebEngineScript clientScript(const QString& name)
{
    QWebEngineScript script;
    script.setName(name);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(QString("(() => {\n%1\n%2\ninstallClientApi('%3');\n})();")
                             .arg(readResource(":/qtwebchannel/qwebchannel.js"),
                                  readResource(":/zvowebview/client_api.js"), name));
    return script;
}

} // namespace

void PageBridge::install(QWebEnginePage& page, KxWebViewAsynJSObject* root, const QString& name)
{
    auto* channel = new QWebChannel(&page);
    channel->registerObject("bridge", new PageBridge(root, channel));
    page.setWebChannel(channel);
    page.scripts().insert(clientScript(name));
}

PageBridge::PageBridge(KxWebViewAsynJSObject* root, QObject* parent)
    : QObject(parent)
    , m_root(root)
{
    connect(root, &KxWebViewAsynJSObject::resultPublished, this, &PageBridge::replied);
    connect(root->eventHandler(), &KxJSApiEventHandler::eventRaised, this,
            &PageBridge::eventRaised);
}

void PageBridge::call(const QString& callId, const QString& handler, const QString& method,
                      const QString& jsonArgs)
{
    // Queued, to get out of the engine's own dispatch first: it stands still while a slot called
    // from inside it shows a dialog, and the page would miss its heartbeats.
    const auto run = [=, this] {
        const QVariantMap args = JsonHelper::convertStringToQJson(jsonArgs).toVariantMap();
        if (!m_root || !m_root->invoke(callId, handler, method, args))
            emit refused(callId);
    };
    QMetaObject::invokeMethod(this, run, Qt::QueuedConnection);
}

} // namespace zvowebview
