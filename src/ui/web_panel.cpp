/*
 * The shared machinery of the panels: a web view, a stack of three views and a timer for slow
 * loads. Once the browser exists the timer starts, and the derived class decides what a timeout or
 * a finished load does. Window activation is passed on to the page through its root object. Links
 * come back from the page and are opened if their host is on the internal list.
 */
#include "ui/web_panel.h"

#include "manager/relvane_manager.h"
#include "records/enums.h"
#include "sdk/app/uri_opener.h"
#include "sdk/os/window.h"
#include "sdk/runtime/json_helper.h"
#include "sdk/uikit/draw_helper.h"
#include "sdk/webview/js_object.h"
#include "ui/page_events.h"
#include "ui/panel_container.h"
#include "utils/names.h"

#include <QEvent>
#include <QStackedLayout>

namespace {
constexpr int defaultLoadTimeoutSec = 6;
}

KWebPanel::KWebPanel(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint)
{
    setAcceptDrops(true);
    KDrawHelper::regUISurface(this, KUtils::moduleName);
    m_loadTimer.setSingleShot(true);
    connect(&m_loadTimer, &QTimer::timeout, this, &KWebPanel::onLoadWebTimeout);
}

KWebPanel::~KWebPanel()
{
    // While this is still a panel, and before the layout that holds the web view goes.
    delete m_container;
}

KxWebViewAsynJSObject* KWebPanel::jsObject() const
{
    return m_jsObject;
}

void KWebPanel::createContainer(const QString& applicationId)
{
    m_container = KPanelWebViewContainer::create(this, applicationId);
    connect(m_container, &KxWebViewContainer::browserCreated, this, &KWebPanel::onBrowserCreated);
    // Plain links and pop-up windows go through the same host check.
    connect(m_container, &KxWebViewContainer::linkClicked, this, &KWebPanel::onLinkClickedEvent);
    connect(m_container, &KxWebViewContainer::cefPopupWindow, this, &KWebPanel::onLinkClickedEvent);
}

void KWebPanel::loadPage(const QString& address, KxWebViewAsynJSObject* root)
{
    m_jsObject = root;
    m_container->createBrowser(address);
    // The name under which the page's scripts find the root object.
    m_container->setJavaScriptObject(root, "clientAPI");
}

void KWebPanel::stackViews(QWidget* skeleton, QWidget* errorPage)
{
    m_views = new QStackedLayout(this);
    // The order must match the View enum, since currentView and showView convert directly between
    // index and enumerator: 0 skeleton, 1 error, 2 page. The first widget added is the one shown
    // at first.
    for (QWidget* view : {skeleton, errorPage, m_container->getWebView()})
        m_views->addWidget(view);
}

KWebPanel::View KWebPanel::currentView() const
{
    return m_views ? static_cast<View>(m_views->currentIndex()) : View::Skeleton;
}

void KWebPanel::showView(View view)
{
    if (m_views)
        m_views->setCurrentIndex(toNumber(view));
}

void KWebPanel::bringToFront()
{
    // Unlike winId, this does not create a native window; it is 0 while there is none.
    const WId window = internalWinId();
    // Making the window topmost for a moment lifts it over other windows; the second call takes
    // that back, so it does not stay there.
    if (window)
        zvort::os::setTopmost(window, true);
    activateWindow();
    if (window)
        zvort::os::setTopmost(window, false);
}

void KWebPanel::onBrowserCreated()
{
    // exchange returns the old flag, so the interval is set for the first browser alone; without a
    // manager it is 6 seconds. Later calls just restart the timer.
    if (!std::exchange(m_browserCreated, true)) {
        const KRelvaneMgr* manager = KRelvaneMgr::instance();
        m_loadTimer.setInterval(
            std::chrono::seconds(manager ? manager->getQvdWebTimeoutSec() : defaultLoadTimeoutSec));
    }
    restartLoadTimer();
}

void KWebPanel::restartLoadTimer()
{
    // Until the browser is created the interval is still 0, and a start would time out at once.
    if (m_browserCreated)
        m_loadTimer.start();
}

void KWebPanel::onSetInternalHosts(const QSet<QString>& hosts)
{
    // The lists add up: a later call does not withdraw hosts named before.
    m_internalHosts.unite(hosts);
}

void KWebPanel::onLinkClickedEvent(const KxWebViewClickedContext& context)
{
    // The whole host name has to match, so a listed host does not admit its subdomains. QUrl
    // reports hosts in lower case, and the list has to hold them that way. While the list is empty
    // no link opens.
    if (context.url.isValid() && m_internalHosts.contains(context.url.host(QUrl::FullyDecoded)))
        zvolite::gotoUri(context.url.toString(QUrl::FullyEncoded));
}

void KWebPanel::sendPageEvent(const QString& name, const QString& text) const
{
    if (m_jsObject)
        m_jsObject->sendPageEvent(name, text);
}

void KWebPanel::sendPageEvent(const QString& name, const QJsonObject& payload) const
{
    // The payload travels as JSON text through the overload above.
    sendPageEvent(name, JsonHelper::convertQJsonToString(payload));
}

bool KWebPanel::event(QEvent* event)
{
    // The page hears of it first, then QWidget handles the event as usual. A derived panel can
    // send the same deactivate event itself, so the page cannot tell the two apart by name.
    if (event->type() == QEvent::WindowActivate)
        sendPageEvent(PageEvent::activate);
    else if (event->type() == QEvent::WindowDeactivate)
        sendPageEvent(PageEvent::deactivate);
    return QWidget::event(event);
}
