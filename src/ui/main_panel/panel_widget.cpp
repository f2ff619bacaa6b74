/*
 * Builds the main panel's window around a web page and decides when that window is shown, hidden
 * or only flashed. init() has to run before the page can appear: it creates the web container,
 * starts the load and hands the skeleton and the error page to the view stack. After that,
 * showPanel() and accountStatusChanged() react to the user and to the account, while the loading
 * code reuses m_errorPage and keeps m_webLoaded, which changeEvent() reads here.
 */
#include "ui/main_panel/panel_widget.h"

#include "manager/recent_file_proxy.h"
#include "manager/relvane_manager.h"
#include "sdk/os/window.h"
#include "sdk/uikit/device_selector_dlg.h"
#include "sdk/uikit/platform_proxy.h"
#include "sdk/uikit/shadow_window.h"
#include "sdk/uikit/style.h"
#include "ui/main_panel/load_error_widget.h"
#include "ui/main_panel/root_object.h"
#include "ui/main_panel/skeleton_widget.h"
#include "utils/host.h"
#include "utils/log.h"
#include "utils/paths.h"
#include "utils/system.h"

#include <QEvent>
#include <QFileInfo>
#include <QPainter>

namespace {

using namespace std::chrono_literals;

constexpr auto reloadDelayAfterLogin = 2000ms;
constexpr int shadowSize = 10;

QString pageAddress()
{
    const QString path = KUtils::getPanelHtmlPath();
    return QFileInfo::exists(path) ? "file:///" + path : path;
}

void closeToast(const QString& reason)
{
    if (KTransferSoftbussNotice* notice = KRelvaneMgr::softbussNotice())
        notice->closeRightBottomToast(reason);
}

} // namespace

KRelvanePanelWidget::KRelvanePanelWidget(QWidget* parent)
    : KWebPanel(parent)
{
}

// The pointer is a QPointer, so it is null, and the delete harmless, when no selector was made or
// it is already gone.
KRelvanePanelWidget::~KRelvanePanelWidget()
{
    // A selector that is showing would report its hiding to what is left of this object.
    delete m_deviceSelector;
}

void KRelvanePanelWidget::init()
{
    // A second pass would create another container and connect the signals twice.
    if (isBuilt())
        return;

    setWindowTitle(tr("Ulvex relvane"));
    setFixedSize(KLiteStyle::dpiScaledSize(720, 680));
    setWindowIcon(QIcon(":/icons_svg/relvane.ico"));
    if (IsWindows7OrGreater())
        KUtils::setWindowPreventPinning(winId());

    auto* shadow = new KLiteShadowBorder(this, this, shadowSize);
    shadow->setRadius(static_cast<int>(KLiteStyle::dpiScaled(4)));
    shadow->setProperty("qtspyName", "RelvanePanelShadowBorder");

    // The container has to exist before the connection and the script object below, which both
    // take it. The connection precedes loadPage() so that a render process that dies during the
    // first load is noticed too.
    createContainer("drel_relvane_guide");
    container()->setAccessControlAllowAllOrigin(true);
    connect(container(), &KxWebViewContainer::renderProcAbnormalTerminate, this,
            &KRelvanePanelWidget::onWebViewAbnormalTerminate);
    loadPage(pageAddress(), new KRelvaneJsObj(container(), this));

    m_errorPage = new KLoadErrorWidget(this);
    connect(m_errorPage, &KLoadErrorWidget::reloadBtnClicked, this,
            &KRelvanePanelWidget::onReloadBtnClicked);
    connect(m_errorPage, &KLoadErrorWidget::sigSessionUnlock, this,
            &KRelvanePanelWidget::onSessionUnlock);
    stackViews(new KWebSkeletonLoadWidget(this), m_errorPage);
}

void KRelvanePanelWidget::showPanel(bool force, const QString& from)
{
    KRelvaneStatistics* statistics = KRelvaneMgr::statistics();
    if (statistics)
        statistics->setPanelShown(true);

    // Qt counts a minimized window as visible. Without force such a window is therefore only
    // flashed and stays minimized, and its toast stays open.
    if (force || !isVisible()) {
        prepareRecentFiles();
        // This has to be asked before showNormal(), after which the window is visible and no
        // opening would be reported.
        if (!isVisible()) {
            KUtils::reportPageShow(from);
            if (statistics)
                KRelvaneStatistics::reportCloudSwitch();
        }
        showNormal();
    } else if (!isActiveWindow()) {
        return zvort::os::flashWindow(winId());
    }
    bringToFront();
    closeToast("filetransfer");
}

void KRelvanePanelWidget::prepareRecentFiles()
{
    // The flag is set before the proxy is looked up, so the work is tried once per panel, whatever
    // comes of it.
    if (std::exchange(m_recentFilesPrepared, true))
        return;
    KcfdRecentFileProxy* recentFiles = KcfdRecentFileProxy::instance();
    if (!recentFiles)
        return;
    if (!recentFiles->isRecordLoaded(RecordType::LocalDocuments))
        recentFiles->loadRecentRecords(RecordType::LocalDocuments);
    if (!recentFiles->isRecentFileActive())
        recentFiles->activateRecentFile();
}

void KRelvanePanelWidget::accountStatusChanged()
{
    if (!KUtils::cloudService())
        return KUtils::logWarning("cloudService is null");
    // The timer has this widget as its context, so it does not fire once the panel is destroyed.
    if (KUtils::isLogin())
        return QTimer::singleShot(reloadDelayAfterLogin, this,
                                  &KRelvanePanelWidget::onDelayReloadWeb);

    hide();
    if (KRelvaneStatistics* statistics = KRelvaneMgr::statistics())
        statistics->resetNewDeviceState();
    closeToast("changeaccount");
}

void KRelvanePanelWidget::changeEvent(QEvent* event)
{
    // The signal joins two conditions, and setWebLoaded() emits it when the other one changes. If
    // the page gets ready behind another window, false goes out first, and true follows here on
    // activation.
    if (event->type() == QEvent::ActivationChange)
        emit sigInUse(m_webLoaded && isActiveWindow());
    KWebPanel::changeEvent(event);
}

void KRelvanePanelWidget::paintEvent(QPaintEvent*)
{
    // The theme is asked at each paint, so a changed theme shows with the next repaint.
    QPainter(this).fillRect(rect(),
                            QColor(getPlatformAPIProxy().isDarkTheme() ? "#282828" : "#F1F3F7"));
}
