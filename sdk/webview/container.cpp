#include "sdk/webview/container.h"

#include "sdk/webview/js_object.h"
#include "sdk/webview/page_bridge.h"
#include "sdk/webview/scheme_adapter.h"
#include "sdk/webview/web_page.h"
#include "sdk/webview/web_view.h"

#include <QDir>
#include <QFileInfo>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlScheme>

using namespace zvowebview;

namespace {

QUrl toUrl(QString address)
{
    const QString filePrefix = "file:///";
    if (address.startsWith(filePrefix))
        address = '/' + address.mid(filePrefix.size());
    if (!address.startsWith('/'))
        return address;

    // A folder's name may hold a '#' too; the fragment is what follows the name of the file.
    int end = address.indexOf('#');
    while (end >= 0 && !QFileInfo(address.left(end)).isFile())
        end = address.indexOf('#', end + 1);

    QUrl url = QUrl::fromLocalFile(QDir::cleanPath(address.left(end)));
    if (end >= 0)
        url.setFragment(address.mid(end + 1));
    return url;
}

} // namespace

KxWebViewContainer::KxWebViewContainer(QWidget* parent, const QString& applicationId)
    : QObject(parent)
    , m_profile(std::make_unique<QWebEngineProfile>())
    , m_page(std::make_unique<WebPage>(m_profile.get()))
    , m_view(new WebView(m_page.get(), parent))
{
    setObjectName(applicationId);

    connect(m_view, &WebView::filesDragged, this, &KxWebViewContainer::dragEnter);
    connect(m_page.get(), &WebPage::linkClicked, this,
            [this](const QUrl& url) { emit linkClicked({url}); });
    connect(m_page.get(), &WebPage::popupRequested, this, &KxWebViewContainer::onPopupRequested);
    connect(m_page.get(), &WebPage::renderProcessTerminated, this,
            [this](WebPage::RenderProcessTerminationStatus status) {
                if (status != WebPage::NormalTerminationStatus)
                    emit renderProcAbnormalTerminate(
                        static_cast<KxWebViewRenderProcessAbnormalTermination>(status));
            });
}

KxWebViewContainer::~KxWebViewContainer()
{
    delete m_view;
}

void KxWebViewContainer::declareScheme(const QString& name)
{
    if (!QWebEngineUrlScheme::schemeByName(name.toUtf8()).name().isEmpty())
        return;

    QWebEngineUrlScheme scheme(name.toUtf8());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void KxWebViewContainer::addCustomScheme(const KxWebViewScheme& scheme)
{
    m_profile->installUrlSchemeHandler(scheme.name.toUtf8(),
                                       new SchemeAdapter(scheme, m_profile.get()));
}

void KxWebViewContainer::createBrowser(const QString& address)
{
    // Queued, so that the caller can still set the root object that the page is to start with.
    const auto load = [this, url = toUrl(address)] {
        m_page->open(url);
        emit browserCreated();
    };
    QMetaObject::invokeMethod(this, load, Qt::QueuedConnection);
}

void KxWebViewContainer::refresh()
{
    m_page->reopen();
}

void KxWebViewContainer::setJavaScriptObject(KxWebViewAsynJSObject* object, const QString& name)
{
    object->initHandlers();
    PageBridge::install(*m_page, object, name);
}

void KxWebViewContainer::setAccessControlAllowAllOrigin(bool allow)
{
    m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, allow);
}

void KxWebViewContainer::setZoomFactor(qreal factor)
{
    m_page->setZoomFactor(factor);
}

void KxWebViewContainer::setEnableDrag(bool enable)
{
    if (m_view)
        m_view->setAcceptDrops(enable);
}

void KxWebViewContainer::disableScrollBar()
{
    // The engine's own setting would take the bars from the page's lists too.
    QWebEngineScript script;
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setSourceCode("document.documentElement.style.overflow = 'hidden'");
    m_page->scripts().insert(script);
}

void KxWebViewContainer::setFocusPolicy(Qt::FocusPolicy policy)
{
    if (m_view)
        m_view->setFocusPolicy(policy);
}

void KxWebViewContainer::setCookie(const QString& url, const QNetworkCookie& cookie)
{
    m_profile->cookieStore()->setCookie(cookie, url);
}

QWidget* KxWebViewContainer::getWebView() const
{
    return m_view;
}

void KxWebViewContainer::focusInWebView(bool focus)
{
    if (!m_view)
        return;
    if (focus)
        m_view->setFocus();
    else
        m_view->clearFocus();
}

void KxWebViewContainer::startWindowDrag()
{
    if (m_view)
        m_view->startWindowDrag();
}

void KxWebViewContainer::onPopupRequested(const QUrl& url, bool isTab)
{
    if (isTab ? m_popupPolicy.reportTabs : m_popupPolicy.reportWindows)
        emit cefPopupWindow({url});
    if (!m_popupPolicy.openWindows || !m_popupPolicy.factory)
        return;

    KxWebViewContainer* popup = m_popupPolicy.factory->createContainer();
    popup->createBrowser(url.toString(QUrl::FullyEncoded));
    popup->m_view->setWindowFlag(Qt::Window);
    popup->m_view->setAttribute(Qt::WA_DeleteOnClose);
    connect(popup->m_view, &QObject::destroyed, popup, &QObject::deleteLater);
    popup->m_view->show();
}
