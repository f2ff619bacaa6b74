#include "ui/send_panel/page_handler.h"

#include "manager/relvane_manager.h"
#include "tasks/transfer_state.h"
#include "ui/main_panel/panel_widget.h"
#include "ui/outgoing.h"
#include "ui/page_call.h"
#include "ui/page_events.h"
#include "ui/posted_msgs.h"
#include "utils/log.h"

#include <QDateTime>
#include <QFileInfo>

using KRelvane::KSendError;
using KRelvane::KSendResult;
using KRelvane::Msg::KMsg;

namespace {

constexpr char sendTag[] = "KSendMyDeviceJsHandle::sendSelectDevice";

/// Adds what the page has said about the send.
KMsg withChoice(KMsg msg, const PageCall& call)
{
    msg.funcSource = FuncSource::SendToMyDevice;
    msg.selectedDeviceIds = call.arg("selectDeviceId").toStringList();
    msg.sendTime = QDateTime::currentSecsSinceEpoch();
    msg.triggerMethod = call.text("triggerMethod");
    msg.scanFileId = call.text("scanFileId");
    return msg;
}

Outgoing::TransferData bodyOf(const KMsg& msg)
{
    auto body = Outgoing::fileBody(msg.type, msg.fileId, msg.fileName, msg.fileSize);
    body.sendSource = toNumber(msg.funcSource);
    body.selectedDeviceIds = msg.selectedDeviceIds;
    body.sendTime = msg.sendTime;
    body.triggerMethod = msg.triggerMethod;
    body.scanFileId = msg.scanFileId;
    return body;
}

void replyWith(PageCall& call, const KMsg& msg, const QString& fileType)
{
    call.reply("msgId", QString::number(msg.msgId));
    call.reply("fileSize", msg.fileSize);
    call.reply("fileType", fileType);
}

QString describeResult(const QString& kind, const QString& msgId, KSendResult result)
{
    return QString("send %1 file result msgId:%2 success:%3")
        .arg(kind, msgId, QString::number(result == KSendResult::Success));
}

KRelvanePanelWidget* loadedMainPanel()
{
    const KRelvaneMgr* manager = KRelvaneMgr::instance();
    return manager ? manager->loadedPanel() : nullptr;
}

/// The main page lists this panel's sends too, and would show them as running for ever.
void tellMainPageOfRefusal(const QString& msgId, KSendError error)
{
    if (KRelvanePanelWidget* panel = loadedMainPanel())
        panel->eventSendRefused(msgId, error);
}

} // namespace

void KSendMyDeviceJsHandle::sendSelectDevice(KxWebViewJSContext& context)
{
    PageCall call(context);
    call.setResult(false);
    const QVariantMap* params = panelParams();
    if (!params)
        return;

    if (params->value("fileId").toString().isEmpty())
        sendLocalFile(call, params->value("filePath").toString());
    else if (!sendCloudFile(call, *params))
        return;
    KUtils::logInfo(QString("trigger method %1").arg(call.text("triggerMethod")));
    KUtils::logInfo(QString("scanFileId %1").arg(call.text("scanFileId")));
}

bool KSendMyDeviceJsHandle::sendCloudFile(PageCall& call, const QVariantMap& params)
{
    const QString fileId = params["fileId"].toString();
    const QString fileName = params["fileName"].toString();
    const qint64 size = params["fileSize"].toLongLong();
    if (fileName.isEmpty()) {
        KUtils::logInfo(QString("invalid arg, fileId:%1 fileName:%2 fileSize:%3")
                            .arg(fileId, fileName, QString::number(size)),
                        sendTag);
        return false;
    }
    KUtils::logInfo(
        QString("fileId:%1 fileSize:%2 fileName:%3").arg(fileId, QString::number(size), fileName),
        sendTag);

    KMsg msg = withChoice(Outgoing::cloudFileMsg(fileId, fileName, size), call);
    msg.source = Outgoing::sharedDocumentSource;
    PostedMsgs::insert(msg);
    m_cloudSends.insert(QString::number(msg.msgId));
    if (KHeldSends* held = KRelvaneMgr::heldSends())
        held->hold(QString::number(msg.msgId));
    Outgoing::sendToAllDevices(QString::number(msg.msgId), bodyOf(msg), KRelvaneMgr::instance());

    replyWith(call, msg, "cloudfile");
    call.setResult(true);
    if (KRelvaneMgr* manager = KRelvaneMgr::instance())
        manager->pushSendMyDeviceMsg(msg);
    return true;
}

void KSendMyDeviceJsHandle::sendLocalFile(PageCall& call, const QString& path)
{
    const qint64 size = QFileInfo(path).size();
    KUtils::logInfo(QString("filePath:%1 fileSize:%2").arg(path, QString::number(size)), sendTag);

    const KMsgType type = Outgoing::uploadType(path, "KSendMyDeviceJsHandle::getMsgUploadType");
    const KMsg msg = withChoice(Outgoing::localFileMsg(type, path, size), call);
    replyWith(call, msg, "localfile");

    // First, because it creates the main panel: only that panel's handler announces a finished
    // upload, and a small file may be done at once.
    if (KRelvaneMgr* manager = KRelvaneMgr::instance())
        manager->pushSendMyDeviceMsg(msg);
    sendFile(call, msg);
}

void KSendMyDeviceJsHandle::sendFile(PageCall& call, const KMsg& msg)
{
    const KSendError error = Outgoing::admitLocalFile(msg, "KSendMyDeviceJsHandle::sendFile");
    if (error != KSendError::None) {
        tellMainPageOfRefusal(QString::number(msg.msgId), error);
        return call.fail(error);
    }

    if (KTransferTask* engine = KRelvaneMgr::transferTask()) {
        if (KHeldSends* held = KRelvaneMgr::heldSends())
            held->hold(QString::number(msg.msgId));
        engine->invokeUploadFileFromMsg(msg, /*isNew=*/true, /*nearFieldOnly=*/false);
        call.setResult(true);
    }
}

void KSendMyDeviceJsHandle::cancelSend(KxWebViewJSContext& context)
{
    PageCall call(context);
    const QString msgId = call.text("msgId");
    if (m_cloudSends.remove(msgId)) {
        endCloudSend(msgId);
        return call.setResult(true);
    }

    KTransferTask* engine = KRelvaneMgr::transferTask();
    call.setResult(engine != nullptr);
    if (!engine)
        return;
    KUtils::logInfo(QString("cancel send msgId:%1").arg(msgId));
    engine->invokeCancelUpload(msgId);
    engine->invokeCancelNearFieldTransfer(msgId);
}

/// What the cloud has taken cannot be called back: should the result yet say that the message
/// went out, it is stored as sent after all.
void KSendMyDeviceJsHandle::endCloudSend(const QString& msgId)
{
    KUtils::logInfo(QString("cancel cloud file send msgId:%1").arg(msgId),
                    "KSendMyDeviceJsHandle::cancelSend");
    PostedMsgs::setState(msgId, MsgState::SendFailed);
    sendPageEvent(PageEvent::uploadCancel, QJsonObject{{"msgId", msgId}});
    if (KRelvanePanelWidget* panel = loadedMainPanel())
        panel->eventSendCancelled(msgId);
}

bool KSendMyDeviceJsHandle::onUploadStateChange(const QVariantMap& state)
{
    const QString msgId = state[StateKey::msgId].toString();
    QJsonObject payload{{"msgId", msgId}};
    const auto tell = [&](const char* event, const QString& step) {
        KUtils::logInfo(QString("upload %1 msgId:%2").arg(step, msgId),
                        "KSendMyDeviceJsHandle::onUploadStateChange");
        sendPageEvent(event, payload);
    };

    switch (TransferState{state[StateKey::status].toInt()}) {
    case TransferState::UploadStarted:
        tell(PageEvent::uploadStart, "start");
        break;
    case TransferState::UploadProgress:
        sendPageEvent(PageEvent::uploadProgress, payload);
        break;
    case TransferState::Finished:
        tell(PageEvent::uploadFinish, "finish");
        break;
    case TransferState::Cancelled:
        tell(PageEvent::uploadCancel, "cancel");
        break;
    case TransferState::Failed:
        payload["error"] = state[StateKey::error].toInt();
        tell(PageEvent::uploadError, "error");
        break;
    default:
        break;
    }
    return true;
}

void KSendMyDeviceJsHandle::onSendNearFieldFileReply(const QString& msgId, KSendResult result,
                                                     int error)
{
    KUtils::logInfo(describeResult("nearfield", msgId, result));
    sendPageEvent(PageEvent::sendResult, PageEvent::sendResultPayload(msgId, result, error));
}

void KSendMyDeviceJsHandle::onSendAllUserDeviceResult(const QString& msgId, KSendResult result,
                                                      int error)
{
    m_cloudSends.remove(msgId);
    KUtils::logInfo(describeResult("cloud", msgId, result));
    sendPageEvent(PageEvent::sendResult, PageEvent::sendResultPayload(msgId, result, error));
}
