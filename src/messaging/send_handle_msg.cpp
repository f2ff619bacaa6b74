#include "messaging/send_handle_msg.h"

#include "manager/relvane_manager.h"
#include "messaging/softbuss_communicator.h"
#include "utils/log.h"

namespace KRelvane::Msg {

void KSendHandleMsg::sendHandleMsg(const KMsg& msg)
{
    report(msg.serverId, 0);
}

void KSendHandleMsg::sendHandleMsgs(const QList<KMsg>& msgs)
{
    if (msgs.size() == 1)
        sendHandleMsg(msgs.first());
    else if (!msgs.isEmpty())
        report(msgs.first().serverId, msgs.last().serverId);
}

void KSendHandleMsg::report(qint64 cursor, qint64 lastCursor)
{
    if (KTransferSoftbussCommunicator* sender = KRelvaneMgr::softbussCommunicator())
        sender->sendHandleMsgToServer(cursor, lastCursor, this, "onIpcSendHandleMsgCallBack");
}

void KSendHandleMsg::onIpcSendHandleMsgCallBack(bool success, const QString&, const DrelIpcResult&)
{
    KUtils::logInfo(QString("success:%1").arg(success),
                    "KRelvane::Msg::KSendHandleMsg::onIpcSendHandleMsgCallBack");
}

} // namespace KRelvane::Msg
