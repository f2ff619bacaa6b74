#pragma once

#include "sdk/webview/js_api_handler.h"

#include <QHash>

/// A page's event sink; owned by its root object.
class KxJSApiEventHandler : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// An event that no loaded page listens to is lost.
    void raiseEvent(const QString& name, const QString& jsonText);

signals:
    void eventRaised(const QString& name, const QString& jsonText);
};

/// A page's root object: routes its calls to the named handlers, and is itself the handler "".
class KxWebViewAsynJSObject : public KxWebViewJSApiHandler
{
    Q_OBJECT

public:
    explicit KxWebViewAsynJSObject(QObject* parent = nullptr,
                                   KxWebViewContainer* pageRunner = nullptr);
    ~KxWebViewAsynJSObject() override;

    /// Run by the container when it is given this object. An override registers its handlers,
    /// unless they are valid already, and then calls this one.
    virtual void initHandlers();
    bool isHandlersValid() const { return m_handlersValid; }

    void setHandler(const QString& name, KxWebViewJSApiHandler* handler);
    KxWebViewJSApiHandler* handler(const QString& name);

    /// Either may be null.
    KxWebViewContainer* pageRunner() const;
    KxJSApiEventHandler* eventHandler() const { return m_events; }

    /// Runs one call of the page; false when there is no such page method.
    bool invoke(const QString& callId, const QString& handlerName, const QString& method,
                const QVariantMap& args);

    /// Sends the context's reply to the page as a result of its call.
    void publishResult(const KxWebViewJSContext& context);

signals:
    void resultPublished(const QString& callId, const QString& jsonText);

public slots:
    /// Moves the window with the mouse for as long as the left button stays down.
    void startWindowDrag(KxWebViewJSContext& context);
    void minimizeWindow(KxWebViewJSContext& context);
    void closeWindow(KxWebViewJSContext& context);
    /// Replies {"dark": bool}; the web engine itself never learns of the suite's theme.
    void getAppearance(KxWebViewJSContext& context);

private:
    QWidget* window() const;

    const QPointer<KxWebViewContainer> m_pageRunner;
    const QPointer<KxJSApiEventHandler> m_events;
    QHash<QString, QPointer<KxWebViewJSApiHandler>> m_handlers;
    bool m_handlersValid = false;
};
