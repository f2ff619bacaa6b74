#include "manager/relvane_manager.h"
#include "records/enums.h"
#include "sdk/app/push_messages.h"
#include "sdk/runtime/json_helper.h"
#include "store/msg_update.h"
#include "tasks/transfer_state.h"
#include "utils/log.h"

using namespace KRelvane;

void KRelvaneMgr::handleSendOnlineMsgResult(const QString& msgId, KSendResult result, int error,
                                            quint64 clientId, int errorType)
{
    const bool sent = result == KSendResult::Success;

    updateMsg(msgId.toLongLong(),
              {{MsgField::state, toNumber(sent ? MsgState::Sent : MsgState::SendFailed)}});
    // Apart from the state, since the store refuses the id when a pull has brought the cloud's copy
    // first. Without an acknowledgement there is none, and the message keeps its own.
    if (clientId != 0)
        updateMsg(msgId.toLongLong(), {{MsgField::clientId, clientId}});

    KUtils::logInfo(
        QString("send online msg result msgId:%1 success:%2 error:%3 errorType:%4")
            .arg(msgId, QString::number(sent), QString::number(error), QString::number(errorType)));
    m_transferTask.reportSendResult(msgId, clientId, sent, ReportChannel::farField);
    if (m_rightClickSendMsgIds.remove(msgId))
        m_statistics.reportRightClickSendResult(sent ? "success" : "fail");
}

void KRelvaneMgr::broadcastSendMyDeviceMsg(const QString& text) const
{
    pushBroadcast("broadcastFromSendMyDeviceMsg", text);
}

void KRelvaneMgr::showToastTipBySendMyDevice(const QString& type, const QString& text) const
{
    pushBroadcast("showToastTipBySendMyDevice",
                  JsonHelper::convertQJsonToString({{"type", type}, {"text", text}}));
}

void KRelvaneMgr::pushBroadcast(const QString& key, const QString& value) const
{
    KPushMsgManager* pushManager = m_pushMsgManager;
    if (!pushManager)
        return;

    KPushMsg msg{.name = "broadcast"};
    setPushParam(msg, key, value);
    pushManager->pushMsg(msg);
}
