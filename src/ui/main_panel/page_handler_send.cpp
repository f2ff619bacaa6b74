#include "ui/main_panel/page_handler.h"

#include "manager/relvane_manager.h"
#include "ui/main_panel/panel_widget.h"
#include "ui/outgoing.h"
#include "ui/page_call.h"
#include "ui/page_events.h"
#include "ui/posted_msgs.h"
#include "utils/log.h"
#include "utils/system.h"

#include <QFileInfo>

using KRelvane::KSendError;
using KRelvane::KSendResult;
using KRelvane::Msg::KMsg;
namespace StoreKey = KRelvane::StoreKey;

namespace {

constexpr char sendMsgTag[] = "KRelvaneJsHandle::sendMsg";
constexpr char cloudDiskSource[] = "6";

bool isFromFileMenu(const QString& source)
{
    return source == "explorer" || source == "rightclick";
}

void sendCloudFileMsg(const KMsg& msg, QObject* receiver)
{
    Outgoing::sendToAllDevices(QString::number(msg.msgId),
                               Outgoing::fileBody(msg.type, msg.fileId, msg.fileName, msg.fileSize),
                               receiver);
}

} // namespace

void KRelvaneJsHandle::sendMsg(KxWebViewJSContext& context)
{
    PageCall call(context);
    const QString type = call.text("type");
    const QString path = call.text("path");
    const QString fileId = call.text("fileId");
    KUtils::logInfo(QString("msgId:%1 type:%2 path:%3 text length:%4 fileId:%5")
                        .arg(call.text("msgId"), type, path,
                             QString::number(call.text("text").size()), fileId));
    call.setResult(false);

    if (type == "text")
        return sendText(call);
    if (type != "file")
        return;
    if (!fileId.isEmpty())
        return resendCloudFile(call);

    const qint64 size = QFileInfo(path).size();
    if (size >= Outgoing::fileSizeLimit() && !Outgoing::isNearFieldOn()) {
        KUtils::logWarning("file size exceed limit");
        return call.fail(KSendError::FileTooLarge);
    }
    sendFile(call, size);
}

void KRelvaneJsHandle::sendText(PageCall& call)
{
    const QString text = call.text("text");
    QString msgId = call.text("msgId");
    if (msgId.isEmpty()) {
        const KMsg msg = Outgoing::textMsg(text);
        PostedMsgs::insert(msg);
        msgId = QString::number(msg.msgId);
    }
    call.reply("msgId", msgId);

    if (KUtils::isNetworkOffline()) {
        KUtils::logWarning("network offline");
        return call.fail(KSendError::NetworkOffline);
    }
    Outgoing::sendToAllDevices(msgId, Outgoing::textBody(text), this);
    call.setResult(true);
}

void KRelvaneJsHandle::sendFile(PageCall& call, qint64 size)
{
    const QString path = call.text("path");
    const KMsgType type = Outgoing::uploadType(path, "KRelvaneJsHandle::getMsgUploadType");
    KMsg msg = Outgoing::localFileMsg(type, path, size);
    if (const QString givenId = call.text("msgId"); !givenId.isEmpty())
        msg.msgId = givenId.toLongLong();

    const QString msgId = QString::number(msg.msgId);
    call.reply("msgId", msgId);
    call.reply("fileSize", size);

    const KSendError error = Outgoing::admitLocalFile(msg, "KRelvaneJsHandle::sendFile");
    if (error != KSendError::None)
        call.fail(error);

    // A file that is too large for the cloud can still reach the devices nearby. The page then
    // gets the error together with a positive result.
    const bool nearFieldOnly = error == KSendError::FileTooLarge;
    KTransferTask* engine = KRelvaneMgr::transferTask();
    if (!engine || (error != KSendError::None && !nearFieldOnly))
        return;

    if (!nearFieldOnly && isFromFileMenu(call.text("source")))
        KRelvaneMgr::instance()->addRightClickSendMsgId(msgId);
    engine->invokeUploadFileFromMsg(msg, true, nearFieldOnly);
    call.setResult(true);
}

void KRelvaneJsHandle::resendCloudFile(PageCall& call)
{
    if (KUtils::isNetworkOffline()) {
        KUtils::logInfo("checkDrelOffline is true", sendMsgTag);
        return call.fail(KSendError::NetworkOffline);
    }
    KRelvane::KStorage* storage = KRelvaneMgr::storage();
    if (!storage)
        return;

    KUtils::logInfo("send msg from fileId", sendMsgTag);
    const QString msgId = call.text("msgId");
    const int requestId =
        storage->postTask(KRelvane::StoreTask::QueryMsg, {{StoreKey::msgId, msgId.toLongLong()}},
                          this, "onSendMsgFromFileId");
    if (requestId == 0)
        return;
    m_pendingResends.insert(requestId, msgId);
    call.setResult(true);
}

void KRelvaneJsHandle::onSendMsgFromFileId(int requestId, const QVariantMap& result)
{
    if (!m_pendingResends.contains(requestId)) {
        KUtils::logWarning("no found request");
        return;
    }

    const QString msgId = m_pendingResends.take(requestId);
    if (!result[StoreKey::isSuccess].toBool()) {
        KUtils::logInfo(QString("query msg error msgId:%1").arg(msgId));
        sendPageEvent(
            PageEvent::sendResult,
            PageEvent::sendResultPayload(msgId, KSendResult::Failure, toNumber(KSendError::None)));
        PostedMsgs::setState(msgId, MsgState::SendFailed);
        return;
    }

    const auto msg = result[StoreKey::msg].value<KMsg>();
    if (KTransferTask* engine = KRelvaneMgr::transferTask())
        engine->addSendReportRecord(msgId, msg.fileName, msg.fileSize, 0);
    KUtils::logInfo(QString("msgType:%1 fileId:%2 fileName:%3")
                        .arg(QString::number(toNumber(msg.type)), msg.fileId, msg.fileName));
    sendCloudFileMsg(msg, this);
}

void KRelvaneJsHandle::sendCloudFile(KxWebViewJSContext& context)
{
    PageCall call(context);
    KMsg msg = Outgoing::cloudFileMsg(call.text("fileId"), call.text("fileName"),
                                      call.arg("fileSize").toLongLong());
    msg.source = cloudDiskSource;

    PostedMsgs::insert(msg);
    sendCloudFileMsg(msg, this);
    if (m_panel)
        m_panel->eventRecvMsg(msg);
    call.setResult(true);
}
