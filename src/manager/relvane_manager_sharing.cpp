#include "manager/relvane_manager.h"
#include "sdk/runtime/json_helper.h"
#include "sdk/uikit/style.h"
#include "ui/outgoing.h"
#include "ui/send_panel/placement.h"
#include "ui/send_panel/send_panel.h"
#include "utils/log.h"

#include <QCursor>

namespace {

void place(KSendMyDevicePanel& panel, const QVariantMap& params)
{
    using KLiteStyle::dpiScaled;
    const QString source = params["src"].toString();
    const QRect anchor(params["posX"].toInt(), params["posY"].toInt(), params["posWidth"].toInt(),
                       params["posHeight"].toInt());
    const bool fromSharePanel = SendSource::is(source, SendSource::sharePanel);

    if (fromSharePanel && params["component"].toBool()) {
        panel.move(insideTopRight(panel.size(), anchor, 43, 40));
    } else if (fromSharePanel || SendSource::is(source, SendSource::homeMenu)) {
        panel.move(centreOnAnchor(panel.size(), anchor));
    } else if (SendSource::is(source, SendSource::component)) {
        panel.move(insideTopRight(panel.size(), anchor, 18, 10));
    } else {
        const QPoint corner(static_cast<int>(anchor.x() - dpiScaled(8)),
                            static_cast<int>(anchor.y() + dpiScaled(2)));
        panel.updatePosition({corner, anchor.size()});
    }
}

QString reportedSource(const QString& source)
{
    const bool fromWebDocument = SendSource::is(source, SendSource::homeMenu)
                                 || SendSource::is(source, SendSource::component);
    return fromWebDocument ? SendSource::sharePanel : source;
}

/// "key:value" for each of the keys, separated by blanks.
QString describe(const QVariantMap& params, const QStringList& keys)
{
    QStringList items;
    for (const QString& key : keys)
        items.append(key + ':' + params[key].toString());
    return items.join(' ');
}

} // namespace

void KRelvaneMgr::showRelvaneFromSendMsg(const QVariantMap& params)
{
    if (!getQvdFeatureSwitch())
        return KUtils::logInfo("softbuss_relvane disable");

    const QString fileId = params["fileId"].toString();
    const QString fileName = params["fileName"].toString();
    const QString fileSize = params["fileSize"].toString();
    if (fileId.isEmpty() || fileName.isEmpty() || fileSize.isEmpty())
        return KUtils::logInfo("invalid arg, "
                               + describe(params, {"fileId", "fileName", "fileSize"}));

    KRelvane::Msg::KMsg msg = Outgoing::cloudFileMsg(fileId, fileName, fileSize.toLongLong());
    msg.source = Outgoing::sharedDocumentSource;
    insertMsg(msg);
    Outgoing::sendToAllDevices(QString::number(msg.msgId),
                               Outgoing::fileBody(msg.type, fileId, fileName, msg.fileSize), this);
    eventRecvMsg(msg, params["src"].toString(), true);
}

void KRelvaneMgr::showSendMyDevicePanel(const QVariantMap& params)
{
    auto* panel = new KSendMyDevicePanel;
    connect(panel, &KSendMyDevicePanel::sigCloseDevicePanel, this,
            &KRelvaneMgr::onCloseSendMyDevicePanel);
    panel->init(params);
    KUtils::logInfo(
        describe(params, {"src", "posX", "posY", "fileId", "fileSize", "fileName", "filePath"}));
    place(*panel, params);
    panel->showPanel();

    if (m_sendMyDevicePanels.isEmpty())
        m_mouseHook = zvort::os::MouseHook::install([this] { sendMyDeviceMouseHookProc(); });
    m_sendMyDevicePanels.append(panel);
    m_statistics.reportSendMyDeviceClick(reportedSource(params["src"].toString()));
}

void KRelvaneMgr::sendMyDeviceMouseHookProc()
{
    const QPoint cursor = QCursor::pos();
    // A copy: a panel that closes takes itself off the list.
    const QList<KSendMyDevicePanel*> panels = m_sendMyDevicePanels;
    for (KSendMyDevicePanel* panel : panels) {
        if (!panel->frameGeometry().contains(cursor))
            panel->closePanel();
    }
}

void KRelvaneMgr::onCloseSendMyDevicePanel(const KSendMyDevicePanel* panel)
{
    m_sendMyDevicePanels.removeOne(const_cast<KSendMyDevicePanel*>(panel));
    if (m_sendMyDevicePanels.isEmpty())
        m_mouseHook.reset();
}

void KRelvaneMgr::showSendMyDevicePanelToCrossBtn(const QVariantMap& params)
{
    if (!m_pushMsgManager)
        return;

    const QStringList fileKeys{"src", "fileId", "fileName", "fileSize", "filePath"};
    KUtils::logInfo(describe(params, fileKeys));
    QJsonObject request;
    for (const QString& key : fileKeys + QStringList{"posX", "posY"})
        request[key] = params[key].toString();
    pushBroadcast("showSendMyDevicePanelToCrossBtn", JsonHelper::convertQJsonToString(request));
}

void KRelvaneMgr::showSendMyDeviceToastByRelvane(const QVariantMap&)
{
    m_notice.showSendMyDeviceToast();
}
