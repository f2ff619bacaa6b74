#pragma once

#include <QObject>
#include <QPointer>

class KxWebViewAsynJSObject;
class QWebEnginePage;

namespace zvowebview {

/// All that the web channel shows to a page; client_api.js is its other end. Owned by the page.
class PageBridge : public QObject
{
    Q_OBJECT

public:
    /// Takes effect with the next document that the page loads.
    static void install(QWebEnginePage& page, KxWebViewAsynJSObject* root, const QString& name);

    Q_INVOKABLE void call(const QString& callId, const QString& handler, const QString& method,
                          const QString& jsonArgs);

signals:
    void replied(const QString& callId, const QString& jsonText);
    void refused(const QString& callId);
    void eventRaised(const QString& name, const QString& jsonText);

private:
    PageBridge(KxWebViewAsynJSObject* root, QObject* parent);

    const QPointer<KxWebViewAsynJSObject> m_root;
};

} // namespace zvowebview
