#pragma once

#include "sdk/webview/container.h"

#include <QSet>
#include <QTimer>
#include <QWidget>

class QJsonObject;
class QStackedLayout;

/// What both panels are: a frameless window that shows a skeleton while its page loads, then the
/// page, or an error page instead. GUI thread only.
class KWebPanel : public QWidget
{
    Q_OBJECT

public:
    enum class View { Skeleton, Error, Page };

    View currentView() const;

    /// The page's root object; null until the window is built.
    KxWebViewAsynJSObject* jsObject() const;

public slots:
    virtual void onWebLoadFinish() = 0;
    virtual void onLoadWebTimeout() = 0;
    virtual void onHeartbeatTimeout() = 0;

    void onBrowserCreated();
    void onSetInternalHosts(const QSet<QString>& hosts);
    /// Has the host open the link if the page has named its host as internal; drops any other.
    void onLinkClickedEvent(const KxWebViewClickedContext& context);

protected:
    explicit KWebPanel(QWidget* parent);
    ~KWebPanel() override;

    bool isBuilt() const { return m_views != nullptr; }
    KxWebViewContainer* container() const { return m_container; }

    /// The steps of building the window, in this order.
    void createContainer(const QString& applicationId);
    void loadPage(const QString& address, KxWebViewAsynJSObject* root);
    void stackViews(QWidget* skeleton, QWidget* errorPage);

    void showView(View view);
    void bringToFront();

    void stopLoadTimer() { m_loadTimer.stop(); }
    /// Does nothing before the browser is created.
    void restartLoadTimer();

    /// Dropped when there is no root object.
    void sendPageEvent(const QString& name, const QString& text = {}) const;
    void sendPageEvent(const QString& name, const QJsonObject& payload) const;

    bool event(QEvent* event) override;

private:
    QPointer<KxWebViewContainer> m_container;
    QPointer<KxWebViewAsynJSObject> m_jsObject;
    QStackedLayout* m_views = nullptr;
    QTimer m_loadTimer{this};
    bool m_browserCreated = false;
    QSet<QString> m_internalHosts;
};
