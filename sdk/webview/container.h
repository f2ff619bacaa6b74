#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

class KxWebViewAsynJSObject;
class KxWebViewContainer;
class QNetworkCookie;
class QWebEngineProfile;
class QWidget;
struct KxWebViewScheme;

namespace zvowebview {
class WebPage;
class WebView;
} // namespace zvowebview

/// A link that was clicked, or a pop-up that was asked for.
struct KxWebViewClickedContext
{
    QUrl url;
};

/// How a page's render process ended.
enum class KxWebViewRenderProcessAbnormalTermination { Abnormal = 1, Crashed = 2, Killed = 3 };

/// Makes the containers of a page's pop-up windows.
class IWebViewContainerFactory
{
public:
    virtual KxWebViewContainer* createContainer() = 0;

protected:
    ~IWebViewContainerFactory() = default;
};

struct KxWebViewPopupPolicy
{
    bool reportWindows = false; ///< Whether a request for a window is signalled.
    bool reportTabs = false;    ///< Whether a request for a tab is signalled.
    bool openWindows = false;   ///< Whether either gets a window, which never has the bridge.
    IWebViewContainerFactory* factory = nullptr;
};

/// Runs one page in a web view and never navigates away from it. Lives on the GUI thread.
///
/// Cookies and web storage are the container's own and end with it. The host must set
/// Qt::AA_ShareOpenGLContexts before it creates its application object.
class KxWebViewContainer : public QObject
{
    Q_OBJECT

public:
    /// The web view starts out as a child of `parent`, and is deleted with the container.
    KxWebViewContainer(QWidget* parent, const QString& applicationId);
    ~KxWebViewContainer() override;

    /// The engine learns of custom schemes only until the first container is made.
    static void declareScheme(const QString& name);
    void addCustomScheme(const KxWebViewScheme& scheme);

    /// Loads the page once control is back in the event loop. The address is a URL, or a local
    /// path with or without "file:///" in front of it and a fragment behind it.
    void createBrowser(const QString& address);
    void refresh();

    /// Shows the object to the page as `window[name]`, and has it create its handlers at once.
    void setJavaScriptObject(KxWebViewAsynJSObject* object, const QString& name);

    /// Whether the local page may ask other origins for data.
    void setAccessControlAllowAllOrigin(bool allow);
    void setZoomFactor(qreal factor);
    void setEnableDrag(bool enable);
    void disableScrollBar();
    void setPopupPolicy(const KxWebViewPopupPolicy& policy) { m_popupPolicy = policy; }
    void setFocusPolicy(Qt::FocusPolicy policy);
    virtual void setCookie(const QString& url, const QNetworkCookie& cookie);

    QWidget* getWebView() const;
    void focusInWebView(bool focus);
    void startWindowDrag();

signals:
    void browserCreated();
    void linkClicked(const KxWebViewClickedContext& context);
    void cefPopupWindow(const KxWebViewClickedContext& context);
    void renderProcAbnormalTerminate(KxWebViewRenderProcessAbnormalTermination code);

    /// Local files were dragged over the view. The page's own drop event follows if they are let
    /// go, but cannot tell it their paths.
    void dragEnter(const QStringList& paths);

private:
    void onPopupRequested(const QUrl& url, bool isTab);

    // In this order: a page must go before its profile.
    const std::unique_ptr<QWebEngineProfile> m_profile;
    const std::unique_ptr<zvowebview::WebPage> m_page;
    const QPointer<zvowebview::WebView> m_view;
    KxWebViewPopupPolicy m_popupPolicy;
};
