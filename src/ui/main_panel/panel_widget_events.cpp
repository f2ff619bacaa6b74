/*
 * Turns what happens to messages, files and dialogs into events for the page. Each method packs
 * its arguments into JSON and hands them to sendPageEvent(), keeping no state of its own. The two
 * methods that finish a file dialog also bring the window forward again.
 */
#include "ui/main_panel/panel_widget.h"

#include "ui/main_panel/msg_json.h"
#include "ui/page_call.h"
#include "ui/page_events.h"
#include "utils/file_types.h"

#include <QFileInfo>
#include <QJsonArray>

using KRelvane::Msg::KMsg;

void KRelvanePanelWidget::eventRecvMsg(KMsg& msg) const
{
    // The flag has to be set before the conversion below, which reads the message. The caller's
    // message keeps it, as the parameter is a reference.
    msg.thumbnail = msg.type == KMsgType::TempSpaceFile && KUtils::isImageFile(msg.fileName);
    sendPageEvent(PageEvent::recvMsg, msgToPageJson(msg));
}

void KRelvanePanelWidget::eventQueryMsg(const QList<KMsg>& msgs) const
{
    QJsonArray list;
    for (const KMsg& msg : msgs)
        list.append(msgToPageJson(msg));
    sendPageEvent(PageEvent::queryMsg, QJsonObject{{"msgs", list}});
}

void KRelvanePanelWidget::eventSendLocalFile(const QStringList& paths, const QString& source) const
{
    QJsonArray files;
    for (const QString& path : paths) {
        // Paths travel as Base64 here, unlike in saveAsPathFinish(). Whatever isFile() denies, a
        // missing path included, counts as "folder".
        files.append(QJsonObject{{"path", toPageBase64(path)},
                                 {"type", QFileInfo(path).isFile() ? "file" : "folder"}});
    }
    sendPageEvent(PageEvent::sendLocalFile, QJsonObject{{"localFiles", files}, {"source", source}});
}

void KRelvanePanelWidget::eventSendMsgResult(const QString& msgId, KRelvane::KSendResult result,
                                             int error) const
{
    sendPageEvent(PageEvent::sendResult, PageEvent::sendResultPayload(msgId, result, error));
}

void KRelvanePanelWidget::eventSendRefused(const QString& msgId, KRelvane::KSendError error) const
{
    sendPageEvent(PageEvent::sendRefused, {{"msgId", msgId}, {"error", toNumber(error)}});
}

void KRelvanePanelWidget::eventSendCancelled(const QString& msgId) const
{
    sendPageEvent(PageEvent::uploadCancel, {{"msgId", msgId}, {"channel", ""}});
}

void KRelvanePanelWidget::saveAsPathFinish(const QStringList& paths)
{
    // The page gets one event per path; an empty list only raises the window.
    for (const QString& path : paths)
        sendPageEvent(PageEvent::saveAsPath, QJsonObject{{"path", path}});
    raise();
}

void KRelvanePanelWidget::selectFilePathsFinish(const QStringList& items)
{
    // The file dialog puts its whole answer, as JSON text, into the first item.
    if (!items.isEmpty())
        sendPageEvent(PageEvent::selectFilePaths, items.first());
    // This runs for an empty answer too. If the panel is visible but not active, showPanel()
    // merely flashes it, and raise() then still puts it on top of the other windows.
    showPanel(false, "selectFilePathsFinish");
    raise();
}
