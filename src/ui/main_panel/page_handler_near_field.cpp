#include "ui/main_panel/page_handler.h"

#include "manager/relvane_manager.h"
#include "records/bus_device.h"
#include "records/msg_ext_info.h"
#include "ui/outgoing.h"
#include "ui/page_call.h"
#include "ui/page_events.h"
#include "ui/posted_msgs.h"
#include "utils/log.h"

#include <QFileInfo>

using KRelvane::KSendResult;
using KRelvane::Msg::KMsg;
using SoftBus::Protocol::DeviceInfo;

namespace {

DeviceInfo recipientOf(const PageCall& call)
{
    DeviceInfo device;
    device.identifyInfo.deviceId = call.text("recipientDeviceId");
    device.netInfo.ip = call.text("recipientIp");
    for (const QVariant& port : call.arg("recipientPorts").toList())
        device.netInfo.ports.append(port.toInt());
    return device;
}

bool sendToDevice(const QString& msgId, const QString& path, const DeviceInfo& device)
{
    KTransferTask* engine = KRelvaneMgr::transferTask();
    if (engine)
        engine->invokeSendFileToNearfieldDevice(msgId, path, device.toQString());
    return engine != nullptr;
}

} // namespace

void KRelvaneJsHandle::sendNearFieldMsg(KxWebViewJSContext& context)
{
    PageCall call(context);
    QString msgId = call.text("msgId");
    const QString path = call.text("path");
    const QString recipientId = call.text("recipientDeviceId");
    KUtils::logInfo(QString("msgId:%1 type:%2 path:%3 deviceId:%4")
                        .arg(msgId, call.text("type"), path, recipientId));
    call.setResult(false);
    if (recipientId.isEmpty())
        return;
    // No transfer would start, and the message would be "sending" for good.
    if (!Outgoing::isNearFieldOn())
        return call.fail(KRelvane::KSendError::NearFieldOff);

    // A new file is stored before it sets out, so that it is listed whatever becomes of it; a
    // message that is sent again keeps its id.
    if (msgId.isEmpty()) {
        const QFileInfo file(path);
        if (!file.isFile())
            return call.fail(KRelvane::KSendError::FileMissing);
        KMsg msg = Outgoing::localFileMsg(KMsgType::NearFieldFile, path, file.size());
        msg.recipientDeviceId = recipientId;
        // Its type and recipient are also what a send to all devices gets once a direct
        // transfer of it starts, so only this mark tells the two apart, also on "Send again".
        msg.extInfo = KRelvane::KMsgExtInfo{.oneDevice = true}.toJsonString();
        PostedMsgs::insert(msg);
        msgId = QString::number(msg.msgId);
        call.reply("fileSize", msg.fileSize);
    }
    call.reply("msgId", msgId);
    call.setResult(sendToDevice(msgId, path, recipientOf(call)));
}

void KRelvaneJsHandle::cancelNearFieldTransferFile(KxWebViewJSContext& context)
{
    PageCall call(context);
    const QString msgId = call.text("msgId");
    KUtils::logInfo(QString("argInfo msgId:%1").arg(msgId));

    KTransferTask* engine = KRelvaneMgr::transferTask();
    if (engine)
        engine->invokeCancelNearFieldTransfer(msgId);
    call.setResult(engine != nullptr);
}

void KRelvaneJsHandle::retryRecv(KxWebViewJSContext& context)
{
    PageCall call(context);
    const QString msgId = call.text("msgId");
    KUtils::logInfo(QString("msgId:%1").arg(msgId));

    if (KTransferTask* engine = KRelvaneMgr::transferTask())
        engine->invokeNearFieldRetryRecvFile(msgId);
    call.setResult(true);
}

void KRelvaneJsHandle::onQueryNearFieldDevice(const QString& msgId, int /*type*/,
                                              const QString& path, qlonglong /*fileSize*/,
                                              const QString& /*taskId*/, const QString& devices)
{
    SoftBus::Protocol::DeviceInfoList answer;
    answer.loadQString(devices);
    const QList<DeviceInfo>& found = answer.devices;
    if (found.size() == 1)
        sendToDevice(msgId, path, found.front());
    else
        sendPageEvent(PageEvent::nearFieldCount,
                      QJsonObject{{"msgId", msgId}, {"count", found.size()}});
}

void KRelvaneJsHandle::onSendNearFieldFileReply(const QString& msgId, KSendResult result,
                                                KRelvane::KSendError error)
{
    const bool success = result == KSendResult::Success;
    sendPageEvent(PageEvent::sendResult,
                  PageEvent::sendResultPayload(msgId, result, toNumber(error)));
    PostedMsgs::setState(msgId, success ? MsgState::Sent : MsgState::SendFailed);
    KUtils::logInfo(QString("send nearfield file result msgId:%1 success:%2")
                        .arg(msgId, QString::number(success)));
}
