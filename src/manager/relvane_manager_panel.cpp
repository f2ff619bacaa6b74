/*
 * Creates the main panel on demand and passes local files, device selection and chosen paths to
 * it. ensurePanel builds the panel, while loadedPanel yields it only once its page has loaded.
 * Files that cannot be delivered yet wait in m_pendingLocalFiles, either for a login or for the
 * page to load, and are handed over by onLoginStatusChanged or onInitData.
 */
#include "manager/relvane_manager.h"
#include "ui/main_panel/panel_widget.h"
#include "ui/send_panel/send_panel.h"
#include "utils/host.h"
#include "utils/log.h"

#include <QThread>

namespace {

using namespace std::chrono_literals;

/// Gives a page that has just reported itself loaded the time to settle.
constexpr auto pendingFilesDelay = 500ms;

QStringList localFilesOf(const QVariantMap& params)
{
    QStringList paths = params["filePathList"].toStringList();
    paths.prepend(params["filePath"].toString());
    for (QString& path : paths)
        path = KRelvaneMgr::resolveLinkPath(path);
    // Done after the links are resolved, so that paths which came out empty are dropped along with
    // those that were missing from params.
    paths.removeAll({});
    return paths;
}

} // namespace

void KRelvaneMgr::ensurePanel(const QString& source, bool show)
{
    // With a panel already there, show has no effect. Callers that need it visible must call
    // showPanel themselves, as offerLocalFiles does.
    if (m_panel)
        return;

    m_panel = new KRelvanePanelWidget;
    // Connected before init, so that a signal sent during it is not missed.
    connect(m_panel, &KRelvanePanelWidget::sigWebLoadFinish, this, &KRelvaneMgr::onWebLoadFinish);
    connect(m_panel, &KRelvanePanelWidget::sigInUse, this,
            [this](bool inUse) { m_panelActive = inUse; });
    m_panel->init();
    if (show)
        m_panel->showPanel(true, source);
}

KRelvanePanelWidget* KRelvaneMgr::panel() const
{
    return m_panel;
}

KRelvanePanelWidget* KRelvaneMgr::loadedPanel() const
{
    return m_panel && m_panel->isWebLoaded() ? panel() : nullptr;
}

void KRelvaneMgr::deletePanels()
{
    delete m_panel;
    // Reset by hand, because a deleted panel can no longer report through sigInUse that it is out
    // of use.
    m_panelActive = false;
    m_mouseHook.reset();
    qDeleteAll(std::exchange(m_sendMyDevicePanels, {}));
}

QString KRelvaneMgr::openDeviceSelector(const DeviceSelectorRequest& request)
{
    return m_panel ? m_panel->openDeviceSelector(request) : QString();
}

void KRelvaneMgr::closeDeviceSelector()
{
    if (m_panel)
        m_panel->closeDeviceSelector();
}

void KRelvaneMgr::showRelvane(const QString& from, const QString& msgId)
{
    // Widgets may only be used in the GUI thread. The call returns before the lambda runs, hence
    // the captured copies of both strings.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [=, this] { showRelvane(from, msgId); });
        return;
    }
    if (!getQvdFeatureSwitch())
        return KUtils::logInfo("softbuss_relvane disable");

    ensurePanel(from, false);
    m_panel->showPanel(true, from);
    // A file that is here whole is the user's own by now, edits and all: open it, never fetch it
    // again over them.
    if (!msgId.isEmpty())
        m_transferTask.invokeAutoDownloadOpenFileFromMsgId(msgId, true);
}

void KRelvaneMgr::showRelvaneFromSendLoaclFile(const QVariantMap& params)
{
    if (!KUtils::cloudService())
        return KUtils::logWarning("cloudService is null");

    const QString source = params["src"].toString();
    const QStringList paths = localFilesOf(params);
    if (source == "relvane_shortcut")
        m_statistics.reportDesktopSend(paths.size());
    KUtils::logInfo(QString("filePathList:%1").arg(paths.join('|')));
    if (paths.isEmpty())
        return KUtils::logInfo("invalid arg, filePathList isEmpty");

    if (!KUtils::isLogin()) {
        // onLoginStatusChanged picks the files up from here. A second request made while waiting
        // replaces the first.
        m_waitSendLocalLogin = true;
        m_pendingLocalFiles = paths;
        m_pendingLocalFilesSource = source;
        return KUtils::logInfo("wait SendLocal Login");
    }
    offerLocalFiles(paths, source);
}

void KRelvaneMgr::offerLocalFiles(const QStringList& paths, const QString& source)
{
    ensurePanel(source, true);
    // The files stay stored until onWebLoadFinish and its 500 ms delay lead to onInitData, which
    // sends them.
    if (!m_panel->isWebLoaded()) {
        m_pendingLocalFiles = paths;
        m_pendingLocalFilesSource = source;
        return;
    }
    m_panel->eventSendLocalFile(paths, source);
    m_panel->showPanel(true, source);
}

void KRelvaneMgr::onWebLoadFinish()
{
    QTimer::singleShot(pendingFilesDelay, this, &KRelvaneMgr::onInitData);
}

void KRelvaneMgr::onInitData()
{
    // The exchange empties the fields as it hands them over, so a page that loads again does not
    // get the same files twice.
    if (m_panel && !m_pendingLocalFiles.isEmpty())
        m_panel->eventSendLocalFile(std::exchange(m_pendingLocalFiles, {}),
                                    std::exchange(m_pendingLocalFilesSource, {}));
}

void KRelvaneMgr::sendFileForRelvane(const QStringList& paths)
{
    // Without a loaded page the chosen paths are dropped, not kept for later as in
    // offerLocalFiles.
    if (KRelvanePanelWidget* panel = loadedPanel())
        panel->selectFilePathsFinish(paths);
}

void KRelvaneMgr::sendSaveAsPathForRelvane(const QStringList& paths)
{
    if (KRelvanePanelWidget* panel = loadedPanel())
        panel->saveAsPathFinish(paths);
}
