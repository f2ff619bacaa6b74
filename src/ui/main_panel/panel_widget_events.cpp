#include "ui/main_panel/panel_widget.h"

#include "ui/main_panel/msg_json.h"
#include "ui/page_call.h"
#include "utils/file_types.h"

#include <QFileInfo>
#include <QJsonArray>

using KRelvane::Msg::KMsg;

void KRelvanePanelWidget::eventRecvMsg(KMsg& msg) const
{
    msg.thumbnail = msg.type == KMsgType::TempSpaceFile && KUtils::isImageFile(msg.fileName);
    sendPageEvent("event.softbuss.recv.msg", msgToPageJson(msg));
}

void KRelvanePanelWidget::eventQueryMsg(const QList<KMsg>& msgs) const
{
    QJsonArray list;
    for (const KMsg& msg : msgs)
        list.append(msgToPageJson(msg));
    sendPageEvent("event.softbuss.query.msg", QJsonObject{{"msgs", list}});
}

void KRelvanePanelWidget::eventSendLocalFile(const QStringList& paths, const QString& source) const
{
    QJsonArray files;
    for (const QString& path : paths) {
        files.append(QJsonObject{{"path", toPageBase64(path)},
                                 {"type", QFileInfo(path).isFile() ? "file" : "folder"}});
    }
    sendPageEvent("event.softbuss.send.localFile",
                  QJsonObject{{"localFiles", files}, {"source", source}});
}

void KRelvanePanelWidget::eventSendMsgResult(const QString& msgId, int result, int error) const
{
    sendPageEvent("event.softbuss.sendMsg.result",
                  QJsonObject{{"msgId", msgId}, {"result", result}, {"error", error}});
}

void KRelvanePanelWidget::saveAsPathFinish(const QStringList& paths)
{
    for (const QString& path : paths)
        sendPageEvent("event.relvane.saveAsPath.finish", QJsonObject{{"path", path}});
    raise();
}

void KRelvanePanelWidget::selectFilePathsFinish(const QStringList& items)
{
    // The file dialog puts its whole answer, as JSON text, into the first item.
    if (!items.isEmpty())
        sendPageEvent("event.relvane.selectfilePaths.finish", items.first());
    showPanel(false, "selectFilePathsFinish");
    raise();
}
