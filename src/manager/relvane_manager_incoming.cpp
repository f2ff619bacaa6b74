#include "manager/msg_batch.h"
#include "manager/relvane_manager.h"
#include "messaging/pull_delegate.h"
#include "utils/file_types.h"
#include "utils/host.h"

using namespace KRelvane;
using namespace KSoftBussRelvane::Protocol;
using Msg::KMsg;
using SoftBus::Protocol::PullSeqMsg;
using SoftBus::Protocol::RecvUnread;

namespace {

KMsg msgFromNotice(quint64 clientId, const TransferMsgNotice& notice, const TransferData& data,
                   KMsgExtInfo extInfo)
{
    KMsg msg = msgFromPayload(data);
    msg.time = notice.time / 1000;
    msg.senderDeviceId = notice.deviceId;
    msg.senderDeviceName = notice.fromDeviceName;
    msg.serverId = static_cast<qint64>(notice.serverMsgId);
    msg.clientId = notice.clientId;
    msg.multiClientId = data.fid.isEmpty() ? 0 : static_cast<qint64>(clientId);
    msg.sequenceId = notice.seqId;
    msg.view = notice.view;
    if (isFromSendMyDevice(data))
        msg.funcSource = FuncSource::SendToMyDevice;

    if (msg.type == KMsgType::TempSpaceFile && KUtils::isImageFile(msg.fileName)) {
        extInfo.picWidth = data.picwidth;
        extInfo.picHeight = data.picheight;
        msg.thumbnail = true;
        msg.extInfo = extInfo.toJsonString();
    }
    return msg;
}

std::optional<KMsgBatch> readPulledBatch(const QString& json,
                                         const QHash<qint64, qint64>& msgIdBySeqId)
{
    PullSeqMsg reply;
    if (!reply.loadQString(json))
        return std::nullopt;
    return KMsgBatch::fromPull(reply.msgs, msgIdBySeqId);
}

} // namespace

bool KRelvaneMgr::onRelvaneMessageNotice(quint64 clientId, const TransferMsgNotice& notice,
                                         const TransferData& data, const QString& msgId,
                                         const KMsgExtInfo& extInfo)
{
    // The notice may have waited in a queue while its user signed out.
    if (!notice.userId.isEmpty() && notice.userId != KUtils::getUserId())
        return true;

    KMsg msg = msgFromNotice(clientId, notice, data, extInfo);
    m_acknowledger.sendHandleMsg(msg);
    msg.msgId =
        msgId.isEmpty() ? m_clientIdGenerator.makeClientId(notice.time) : msgId.toLongLong();
    if (!storeAnnouncedMsg(msg))
        return true;

    const bool seen = showAnnouncedMsg(msg);
    if (seen || notice.isHandle)
        return true;

    m_statistics.addRecvReportMsgId(msg.msgId);
    if (!isMeantForThisDevice(data) || !isAllowedToPopupMsgNotice(msg.time))
        return true;

    if (isFeatureEntryAvailable())
        m_notice.showRightBottomToast({msg});
    else
        raisePanelForNotice();
    return true;
}

/// False when the message is known already, or will come with the pull of a gap before it.
bool KRelvaneMgr::storeAnnouncedMsg(const KMsg& msg)
{
    if (!m_pullDelegate) {
        insertMsg(msg);
        return true;
    }
    bool handled = false;
    m_pullDelegate->handleMsgNotice(msg, &handled);
    return handled;
}

void KRelvaneMgr::onRelvaneOfflineMsgNotice(const QString& json)
{
    constexpr int firstPageSize = 10;

    SoftBus::Protocol::OfflineCount waiting;
    if (!waiting.loadQString(json) || waiting.count <= 0)
        return;

    m_paging.offlineQueryMode = true;
    m_paging.offlineNoticeSeen = true;
    m_paging.syncNextCur = 0;
    m_paging.syncLastCur = 0;
    queryOfflineMsgs(firstPageSize);
}

void KRelvaneMgr::onRelvaneOfflineMsgReply(const QString& text, bool pulled,
                                           const QHash<qint64, qint64>& msgIdBySeqId)
{
    const std::optional<KMsgBatch> batch =
        pulled ? readPulledBatch(text, msgIdBySeqId) : takeInOfflineBatch(text);
    if (!batch)
        return;

    for (const KMsg& msg : batch->msgs)
        m_statistics.addRecvReportMsgId(msg.msgId);
    if (const auto query = takePendingQuery())
        queryStore(*query);

    // An offline batch reaches the page with the history that it asked for.
    const bool seen = showNews(pulled ? batch->news : QList<KMsg>());
    if (!seen)
        announceBatch(*batch, pulled);
}

/// Stores and acknowledges the batch, and moves the cursors past it.
std::optional<KMsgBatch> KRelvaneMgr::takeInOfflineBatch(const QString& base64)
{
    RecvUnread reply;
    if (!reply.load(QByteArray::fromBase64(base64.toUtf8()).toStdString()))
        return std::nullopt;

    if (reply.msgs.isEmpty())
        m_paging.offlineQueryMode = false;
    else
        advanceCursors(reply);

    const KMsgBatch batch = KMsgBatch::fromUnread(reply.msgs, m_clientIdGenerator);
    if (!batch.msgs.isEmpty())
        insertMsgs(batch.msgs);
    m_acknowledger.sendHandleMsgs(batch.msgs);
    return batch;
}

void KRelvaneMgr::announceBatch(const KMsgBatch& batch, bool pulled)
{
    const bool mayToast = std::exchange(m_paging.firstBatchToast, false) || pulled;

    if (mayToast && batch.hasSendMyDeviceMsg) {
        QList<KMsg> recent;
        for (const KMsg& msg : batch.news) {
            if (isAllowedToPopupMsgNotice(msg.time))
                recent.append(msg);
        }
        m_notice.showRightBottomToast(recent);
    } else if (mayToast && !batch.news.isEmpty() && isFeatureEntryAvailable()) {
        m_notice.showRightBottomToast(batch.news);
    } else if (batch.hasHandledMsg) {
        raisePanelForNotice();
    }
}
