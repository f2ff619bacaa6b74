#pragma once

#include "sdk/webview/js_context.h"

#include <QObject>
#include <QPointer>

class KxWebViewAsynJSObject;
class KxWebViewContainer;
class QJsonObject;

/// A set of page methods: its slots of the form `void name(KxWebViewJSContext&)`, which are all
/// that a page can call. Lives on the GUI thread.
class KxWebViewJSApiHandler : public QObject
{
    Q_OBJECT

public:
    KxWebViewJSApiHandler(QObject* parent, KxWebViewAsynJSObject* jsObject);
    ~KxWebViewJSApiHandler() override;

    /// The page's root object; may be null.
    KxWebViewAsynJSObject* jsObject() const;

    /// The container that runs the page; may be null.
    KxWebViewContainer* container() const;

    /// The call's arguments by name.
    static QVariantMap parseContextArgs(const KxWebViewJSContext& context);

    /// Raises a page event, or drops it when the root object or its event sink is gone.
    void sendPageEvent(const QString& name, const QString& jsonText) const;
    void sendPageEvent(const QString& name, const QJsonObject& payload) const;

private:
    const QPointer<QObject> m_jsObject;
};
