#include "manager/msg_batch.h"
#include "manager/relvane_manager.h"
#include "messaging/pull_delegate.h"
#include "utils/file_types.h"
#include "utils/host.h"

#include <QSet>

#include <algorithm>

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

/// The batch without the messages that were stored before it came.
KMsgBatch keepingOnly(KMsgBatch batch, const QList<KMsg>& stored)
{
    QSet<qint64> storedIds;
    for (const KMsg& msg : stored)
        storedIds.insert(msg.msgId);
    const auto isLeftOut = [&storedIds](const KMsg& msg) { return !storedIds.contains(msg.msgId); };
    batch.msgs.erase(std::remove_if(batch.msgs.begin(), batch.msgs.end(), isLeftOut),
                     batch.msgs.end());
    batch.news.erase(std::remove_if(batch.news.begin(), batch.news.end(), isLeftOut),
                     batch.news.end());
    batch.hasSendMyDeviceMsg = std::ranges::any_of(
        batch.news, [](const KMsg& msg) { return msg.funcSource == FuncSource::SendToMyDevice; });
    return batch;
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
    msg.msgId =
        msgId.isEmpty() ? m_clientIdGenerator.makeClientId(notice.time) : msgId.toLongLong();

    const auto announce = [this, isHandle = notice.isHandle,
                           meantForThisDevice = isMeantForThisDevice(data)](const KMsg& msg) {
        const bool seen = showAnnouncedMsg(msg);
        if (seen || isHandle)
            return;
        m_statistics.addRecvReportMsgId(msg.msgId);
        if (!meantForThisDevice || !isAllowedToPopupMsgNotice(msg.time))
            return;
        if (isFeatureEntryAvailable())
            m_notice.showRightBottomToast({msg});
        else
            raisePanelForNotice();
    };

    // Told that the message is handled, the cloud stops offering it; until it is stored, this
    // device would then lose it with a crash.
    const auto acknowledge = [this, msg] { m_acknowledger.sendHandleMsg(msg); };

    // A message that is known already, or that leaves a gap and comes with its pull, is not
    // announced here.
    if (m_pullDelegate) {
        bool handled = false;
        m_pullDelegate->handleMsgNotice(msg, &handled, acknowledge);
        if (handled)
            announce(msg);
    } else {
        storeNewMsgs({msg}, [announce, acknowledge](const QList<KMsg>& added, bool allStored) {
            for (const KMsg& msg : added)
                announce(msg);
            if (allStored)
                acknowledge();
        });
    }
    return true;
}

/// The cloud repeats itself. Stored again under a new id, a message would take the place of its
/// earlier row, with what the user has done with it, and leave the page an id that is gone.
void KRelvaneMgr::storeNewMsgs(const QList<KMsg>& msgs, StoredMsgsCallback then)
{
    if (msgs.isEmpty())
        return then({}, true);
    const int taskId = m_storage.postTask(StoreTask::InsertNewMsgs,
                                          {{StoreKey::msgList, QVariant::fromValue(msgs)}}, this,
                                          "onNewMsgsStored");
    // Without a store there is nothing to compare with.
    if (taskId == 0)
        return then(msgs, false);
    // One user's messages must not reach the page of the next.
    m_storingMsgs.insert(taskId, [then = std::move(then), userId = KUtils::getUserId()](
                                     const QList<KMsg>& added, bool allStored) {
        if (userId == KUtils::getUserId())
            then(added, allStored);
    });
}

void KRelvaneMgr::onNewMsgsStored(int taskId, const QVariantMap& result)
{
    const bool allStored = result[StoreKey::isSuccess].toBool()
                           && result[StoreKey::leftOutList].value<QList<KMsg>>().isEmpty();
    if (const StoredMsgsCallback then = m_storingMsgs.take(taskId))
        then(result[StoreKey::addedList].value<QList<KMsg>>(), allStored);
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

    // Pulled messages are stored already, and only those that were new come here. The cloud
    // hears of an offline batch once the store holds all of it.
    const auto takeIn = [this, pulled, batch = *batch](const QList<KMsg>& added, bool allStored) {
        if (!pulled && allStored)
            m_acknowledger.sendHandleMsgs(batch.msgs);
        const KMsgBatch news = pulled ? batch : keepingOnly(batch, added);
        for (const KMsg& msg : news.msgs)
            m_statistics.addRecvReportMsgId(msg.msgId);
        // An offline batch reaches the page with the history that it asked for.
        const bool seen = showNews(pulled ? news.news : QList<KMsg>());
        if (!seen)
            announceBatch(news, pulled);
    };
    if (pulled)
        takeIn({}, true);
    else
        storeNewMsgs(batch->msgs, takeIn);

    // Queued behind the batch, the page finds it in the store.
    if (const auto query = takePendingQuery())
        queryStore(*query);
}

/// Moves the cursors past the batch.
std::optional<KMsgBatch> KRelvaneMgr::takeInOfflineBatch(const QString& base64)
{
    RecvUnread reply;
    if (!reply.load(QByteArray::fromBase64(base64.toUtf8()).toStdString()))
        return std::nullopt;

    if (reply.msgs.isEmpty())
        m_paging.offlineQueryMode = false;
    else
        advanceCursors(reply);

    return KMsgBatch::fromUnread(reply.msgs, m_clientIdGenerator);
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
