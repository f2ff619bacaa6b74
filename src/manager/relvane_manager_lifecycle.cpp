/*
 * Starts the manager, loads its configuration late, follows changes of the login and takes
 * everything down at exit. scheduleDelayInit leads through onThreadTiming and a timer to
 * onDelayInit, which loads the configuration at once or waits until the service reports that it is
 * initialised. A change of login either resumes a file send that was waiting for it or resets the
 * paging state. onAboutToQuit removes the event filter, the translation and the panels, and stops
 * the threads.
 */
#include "manager/relvane_manager.h"
#include "sdk/app/cloud_config.h"
#include "sdk/app/cloud_service.h"
#include "sdk/app/core_application.h"
#include "sdk/app/thread_timing.h"
#include "sdk/app/translators.h"
#include "sdk/uikit/skin.h"
#include "ui/main_panel/panel_widget.h"
#include "utils/host.h"
#include "utils/log.h"
#include "utils/names.h"
#include "utils/paths.h"
#include "utils/settings.h"

#include <QTimer>

namespace {

using namespace std::chrono_literals;

/// Leaves the host some air after its own start-up.
constexpr auto configurationDelay = 2000ms;

/// Tells the host which library is asking.
const void* moduleAddress()
{
    return reinterpret_cast<const void*>(&moduleAddress);
}

} // namespace

void KRelvaneMgr::init()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installNativeEventFilter(&m_nativeEventFilter);
    loadSkinResources();
    m_sender.init();
    m_transferTask.startThread();
    m_skin.init();

    // Until the configuration has arrived, what it said in the last run holds.
    bool pull = true;
    // Both start as true, which is what remains of a value that getPullMsgSwitch does not write.
    bool useV3 = true;
    KUtils::getPullMsgSwitch(&pull, &useV3);
    m_config.pullMsgSwitch = pull;
    m_config.useV3Switch = useV3;
}

void KRelvaneMgr::loadSkinResources()
{
    // The exchange tests and sets the flag in one step, so a second call does nothing until
    // unloadTranslation has cleared it.
    if (std::exchange(m_resourcesLoaded, true))
        return;

    KSkinResourceLoader* loader = (new KSkin(this))->resourceLoader();
    loader->load("solvarin_shared_res.rcc", {});
    loader->load("icons_svg.data", KUtils::getResourcesDir() + "/mui/default");

    if (KAppTranslators* translators = KCoreApplication::services().translators)
        translators->installPluginTranslation(KUtils::moduleName, {KUtils::moduleName},
                                              moduleAddress());
}

void KRelvaneMgr::unloadTranslation()
{
    KAppTranslators* translators = KCoreApplication::services().translators;
    // The exchange stands first so that the flag is cleared even when there are no translators.
    if (std::exchange(m_resourcesLoaded, false) && translators)
        translators->uninstallPluginTranslation(KUtils::moduleName, moduleAddress());
}

void KRelvaneMgr::scheduleDelayInit()
{
    const KThreadTiming* timing = KCoreApplication::services().timing;
    // UniqueConnection keeps repeated calls from connecting the slot twice, which would start the
    // configuration timer twice on one signal.
    if (timing && !timing->isThreadTimingFinished())
        connect(timing, &KThreadTiming::threadTiming, this, &KRelvaneMgr::onThreadTiming,
                Qt::UniqueConnection);
    else
        onThreadTiming();
}

void KRelvaneMgr::onThreadTiming()
{
    QTimer::singleShot(configurationDelay, this, &KRelvaneMgr::onDelayInit);
}

void KRelvaneMgr::onDelayInit()
{
    KQvdcomb* service = KQvdcomb::getInstance();
    if (!service)
        return;

    if (service->hasInitFinished()) {
        KUtils::logInfo("qvdcomb has inited");
        loadCloudConfiguration();
    } else {
        KUtils::logInfo("wait for qvdcomb inited");
        service->addInitFinishedWatch(this, SLOT(onQvdCfgInited()));
    }
}

void KRelvaneMgr::onQvdCfgInited()
{
    KUtils::logInfo("qvdcomb notify inited");
    loadCloudConfiguration();
}

void KRelvaneMgr::onLoginStatusChanged()
{
    if (m_waitSendLocalLogin) {
        KUtils::logInfo("waitSendLocalLogin");
        // A page that is still loaded shows the messages of whoever was signed in before.
        if (KRelvanePanelWidget* stale = loadedPanel()) {
            stale->onReloadBtnClicked();
            stale->showPanel(true, m_pendingLocalFilesSource);
        }
        // The fields are emptied before offerLocalFiles runs, because it stores the files there
        // again when the page is not loaded yet. Clearing them after the call would lose those
        // files.
        offerLocalFiles(std::exchange(m_pendingLocalFiles, {}),
                        std::exchange(m_pendingLocalFilesSource, {}));
        m_waitSendLocalLogin = false;
        return;
    }

    if (m_panel)
        m_panel->accountStatusChanged();

    // Cursors and queued queries belong to the account that was active until now and must not be
    // used for the next one.
    m_paging = {};
    resetStartPullType();
    if (!KUtils::isLogin())
        m_statistics.reportSoftbussStatus("logout");
}

// The threads have to stop before the posted events are removed; one still running could post
// another call afterwards.
void KRelvaneMgr::onAboutToQuit()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(&m_nativeEventFilter);
    m_statistics.reportSoftbussStatus("background");
    unloadTranslation();
    deletePanels();
    m_transferTask.stopThread();
    m_skin.unregister();
    m_notice.stopThread();

    // What the two threads had still sent would bring the panel back.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
}

void KRelvaneMgr::stopThreads()
{
    m_transferTask.stopThread();
    m_notice.stopThread();
}
