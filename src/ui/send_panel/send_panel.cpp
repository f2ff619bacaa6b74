/*
 * Builds the send window once and then switches it between three views. The skeleton stays up
 * until the page's handler signals onHideSkeletonLoad; a load or heartbeat timeout brings the
 * error page instead. A finished load merely stops the timer and sets the cookies. Closing ends in
 * closeEvent, which tells the owner before the window is deleted.
 */
#include "ui/send_panel/send_panel.h"

#include "sdk/app/account_sdk.h"
#include "sdk/app/core_application.h"
#include "sdk/uikit/draw_helper.h"
#include "sdk/uikit/style.h"
#include "ui/page_events.h"
#include "ui/send_panel/error_widget.h"
#include "ui/send_panel/placement.h"
#include "ui/send_panel/root_object.h"
#include "ui/send_panel/shadow_widget.h"
#include "ui/send_panel/skeleton_widget.h"
#include "ui/web_cookies.h"
#include "utils/log.h"
#include "utils/paths.h"

#include <QScreen>

namespace {
constexpr char shadowName[] = "SendMyDeviceShadowBorder";
}

KSendMyDevicePanel::KSendMyDevicePanel(QWidget* parent)
    : KWebPanel(parent)
{
    KDrawHelper::regIconColorGroup(this, "KSendMyDevicePanel");
    if (const auto* account = KCoreApplication::services().account) {
        connect(account, &zvoacctoutsdk::KAccountSdkProxy::currentAccountChanged, this,
                &KSendMyDevicePanel::onAccountChanged);
    }
}

void KSendMyDevicePanel::init(const QVariantMap& params)
{
    // isBuilt turns true in stackViews, the last step below, so a later call leaves the first
    // parameters in place.
    if (isBuilt())
        return;
    // Must come before isLarge, which reads the source from these parameters.
    m_params = params;

    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(isLarge() ? KLiteStyle::dpiScaledSize(426, 397)
                           : KLiteStyle::dpiScaledSize(328, 386));
    setWindowTitle(tr("send to my device"));

    // Not kept in a member: the shadow is a child of the panel's parent and follows the panel's
    // destruction by itself.
    auto* shadow = new KSendMyDeviceShadowWidget(this, shadowName);
    shadow->setProperty("qtspyName", shadowName);

    createContainer("drel_send_device_guide");
    loadPage(KUtils::getSendMyDeviceHtmlPath(), new KSendMyDeviceJsObj(container(), this));

    auto* errorPage = new KSendMyDeviceErrorWidget(this);
    connect(errorPage, &KSendMyDeviceErrorWidget::reloadBtnClicked, this,
            &KSendMyDevicePanel::onReloadBtnClicked);
    stackViews(new KSendMyDeviceSkeletonWidget(this, isLarge()), errorPage);
}

bool KSendMyDevicePanel::isLarge() const
{
    // A true "component" forces the small size even when "src" is "new_share_panel". Missing
    // parameters read as false and as empty text, which also gives the small size.
    const QString source = m_params["src"].toString();
    return !m_params["component"].toBool()
           && (SendSource::is(source, SendSource::sharePanel)
               || SendSource::is(source, SendSource::homeMenu));
}

void KSendMyDevicePanel::updatePosition(const QRect& anchor)
{
    const QScreen* anchorScreen = QGuiApplication::screenAt(anchor.topLeft());
    // screenAt gives null when the anchor's corner lies on no screen; the panel's own screen then
    // serves.
    const QRect workArea = (anchorScreen ? anchorScreen : screen())->availableGeometry();
    setGeometry(placeUnderAnchor(size(), anchor, workArea));
}

void KSendMyDevicePanel::showPanel()
{
    showNormal();
    bringToFront();
}

void KSendMyDevicePanel::closePanel()
{
    KUtils::logInfo("close panel");
    // The skeleton and the error page have no page behind them that could decide, so the window
    // closes at once.
    if (currentView() == View::Page)
        sendPageEvent(PageEvent::deactivate);
    else
        close();
}

void KSendMyDevicePanel::onWebLoadFinish()
{
    // Without this the timeout would put the error page over a page that has loaded.
    stopLoadTimer();
    KUtils::setWebCookies(container());
}

void KSendMyDevicePanel::onLoadWebTimeout()
{
    showView(View::Error);
}

void KSendMyDevicePanel::onHeartbeatTimeout()
{
    // A load timeout still pending would otherwise bring the error page back later, even over a
    // page that had recovered.
    stopLoadTimer();
    showView(View::Error);
}

void KSendMyDevicePanel::onHideSkeletonLoad()
{
    showView(View::Page);
}

void KSendMyDevicePanel::onReloadBtnClicked()
{
    // No view is switched here: the error page gives way when the reloaded page signals
    // onHideSkeletonLoad.
    if (container())
        container()->refresh();
}

void KSendMyDevicePanel::onAccountChanged()
{
    KUtils::logInfo("close panel when account changed");
    close();
}

void KSendMyDevicePanel::closeEvent(QCloseEvent*)
{
    // The panel is still whole for directly connected slots, as WA_DeleteOnClose takes effect
    // after this event.
    emit sigCloseDevicePanel(this);
}
