/*
 * Follows the page from load to ready, failure and reload. The load timeout, the missed heartbeat
 * and the dead render process all end in reloadOrShowError(), which tries autoReloadWeb() first
 * and shows the error page once the reloads are used up. m_webLoaded, m_upSince and m_reloadCount
 * together decide whether a failure starts a new row or continues the old one.
 */
#include "ui/main_panel/panel_widget.h"

#include "manager/relvane_manager.h"
#include "records/enums.h"
#include "ui/main_panel/load_error_widget.h"
#include "ui/web_cookies.h"
#include "utils/host.h"
#include "utils/log.h"

#include <QDateTime>

namespace {
constexpr int maxAutomaticReloads = 3;
}

void KRelvanePanelWidget::onWebLoadFinish()
{
    if (KRelvaneStatistics* statistics = KRelvaneMgr::statistics()) {
        statistics->setWebLoadTime();
        statistics->setCefError("", "");
    }
    stopLoadTimer();
    // Only the step from not loaded to loaded starts the clock, so a page that reports ready twice
    // does not lose its time. The test therefore has to come before setWebLoaded(true).
    if (!m_webLoaded)
        m_upSince.start();
    setWebLoaded(true);
    showView(View::Page);
    KUtils::setWebCookies(container());
    emit sigWebLoadFinish();
}

void KRelvanePanelWidget::onLoadWebTimeout()
{
    KUtils::postUsageEvent("file_tranfer_error", {{"operation", "3"}, {"error", "1"}});
    reloadOrShowError("load_web_timeout");
}

void KRelvanePanelWidget::onHeartbeatTimeout()
{
    if (const KRelvaneStatistics* statistics = KRelvaneMgr::statistics())
        statistics->reportWebError();
    // If no reload is left, the timer stays off and cannot report a timeout on top of the error
    // page; a reload starts it again.
    stopLoadTimer();
    reloadOrShowError("heartbeat_timeout");
}

void KRelvanePanelWidget::onWebViewAbnormalTerminate(KxWebViewRenderProcessAbnormalTermination code)
{
    if (KRelvaneStatistics* statistics = KRelvaneMgr::statistics()) {
        statistics->setCefError(QString::number(toNumber(code)),
                                QDateTime::currentDateTime().toString("yyyy/MM/dd hh:mm:ss"));
        statistics->reportCefError();
    }
    // A dead page never answers again, whether or not the heartbeat watches it. The engine takes
    // a reload only once it has finished with the process, after this signal.
    stopLoadTimer();
    QMetaObject::invokeMethod(
        this, [this] { reloadOrShowError("render_process_gone"); }, Qt::QueuedConnection);
}

void KRelvanePanelWidget::onReloadBtnClicked()
{
    if (!container())
        return;
    // Clearing the flag lets the next ready report restart m_upSince. The reload count is left
    // alone, so a click on the button does not give reloads back.
    setWebLoaded(false);
    container()->refresh();
    restartLoadTimer();
}

void KRelvanePanelWidget::onSessionUnlock()
{
    // A page that is not showing its error is left as it is when the session is unlocked.
    if (currentView() != View::Error)
        return;
    KUtils::logInfo("begin");
    onReloadBtnClicked();
}

void KRelvanePanelWidget::onDelayReloadWeb()
{
    onReloadBtnClicked();
    KUtils::setWebCookies(container());
}

// With the default period of one minute, a page that fails 59 s after ready keeps its count, while
// one that fails after 60 s starts again at 0 and this reload becomes its first. The test of
// m_webLoaded keeps the clock of an earlier load from counting for a page that never got ready.
bool KRelvanePanelWidget::autoReloadWeb()
{
    // Were the reloads given back at each ready, a page that fails soon after it is ready would be
    // reloaded without end.
    if (m_webLoaded && m_upSince.elapsed() >= m_steadyPeriod.count())
        m_reloadCount = 0;
    // Counts 0, 1 and 2 still allow a reload; the fourth failure in a row finds 3 and is refused.
    if (m_reloadCount >= maxAutomaticReloads)
        return false;
    ++m_reloadCount;
    onReloadBtnClicked();
    KUtils::logInfo(QString("errorCount:%1").arg(m_reloadCount));
    return true;
}

void KRelvanePanelWidget::reloadOrShowError(const QString& reason)
{
    if (autoReloadWeb() || !m_errorPage)
        return;
    m_errorPage->setReason(reason);
    showView(View::Error);
}

void KRelvanePanelWidget::setWebLoaded(bool loaded)
{
    m_webLoaded = loaded;
    emit sigInUse(loaded && isActiveWindow());
}
