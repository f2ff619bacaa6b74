/*
 * Serves the page's requests for history from the local store, fetching from the cloud first while
 * it may hold more. queryMsgs either reads the store at once or queues the query and asks the
 * cloud; the reply then takes the oldest queued query and reads the store for it. Results arrive
 * in onQueryMsgsResult, which hands them to the page or goes back for older messages. The mode
 * flags, cursors and queues that link these steps are all in m_paging.
 */
#include "manager/msg_batch.h"
#include "manager/relvane_manager.h"
#include "utils/log.h"

using namespace KRelvane;
using Msg::KMsg;
using SoftBus::Protocol::RecvUnread;

namespace {

QString summaryOf(const QList<KMsg>& msgs)
{
    QString text = QString("msgsCount:%1").arg(msgs.size());
    if (!msgs.isEmpty())
        text += QString(" firstId:%1 lastId:%2").arg(msgs.first().msgId).arg(msgs.last().msgId);
    return text;
}

// A msgId of 0 asks for the newest page, so the key is left out. Both queryStore overloads choose
// their task by the same test, and the two must stay in step.
QVariantMap paramsOf(const KPagingState::Query& query)
{
    QVariantMap params{{StoreKey::count, query.count}};
    if (query.msgId != 0)
        params.insert(StoreKey::msgId, query.msgId);
    return params;
}

} // namespace

void KRelvaneMgr::queryMsgs(qint64 msgId, int count)
{
    const KPagingState::Query query{msgId, count};
    if (m_paging.offlineQueryMode) {
        // Queued before the request goes out, because the reply does not name a query: it is
        // matched with the oldest one waiting.
        m_paging.pendingHistoryQueries.append(query);
        queryOfflineMsgs(count);
    } else if (m_paging.unreadSyncMode) {
        m_paging.pendingHistoryQueries.append(query);
        m_notice.syncUnread(count, m_paging.syncNextCur, m_paging.syncLastCur);
    } else {
        queryStore(query);
    }
}

void KRelvaneMgr::queryOfflineMsgs(int count)
{
    m_sender.queryOfflineMsg(count, m_paging.syncNextCur, m_paging.syncLastCur, this,
                             "onQueryOfflineMsgCallBack");
}

void KRelvaneMgr::onQueryOfflineMsgCallBack(bool, const QString&, const DrelIpcResult&)
{
    // The messages come as a broadcast.
}

void KRelvaneMgr::queryStore(const KPagingState::Query& query)
{
    m_storage.postTask(query.msgId == 0 ? StoreTask::QueryLastMsgs : StoreTask::QueryFrontMsgs,
                       paramsOf(query), this, "onQueryMsgsResult");
}

/// Adds the unread messages that are not stored yet, and then reads the page.
void KRelvaneMgr::queryStore(const KPagingState::Query& query, const QList<KMsg>& unread)
{
    QVariantMap params = paramsOf(query);
    params.insert(StoreKey::msgList, QVariant::fromValue(unread));
    m_storage.postTask(query.msgId == 0 ? StoreTask::InsertUnreadQueryLastMsgs
                                        : StoreTask::InsertUnreadQueryFrontMsgs,
                       params, this, "onQueryMsgsResult");
}

// The snapshot is taken before the query is removed and so still contains it. With A and B
// waiting, the snapshot is A, B, the caller gets A, and B stays queued; onQueryMsgsResult later
// takes A from the snapshot to learn what was asked.
std::optional<KPagingState::Query> KRelvaneMgr::takePendingQuery()
{
    if (m_paging.pendingHistoryQueries.isEmpty())
        return std::nullopt;
    m_paging.historyQuerySnapshot = m_paging.pendingHistoryQueries;
    return m_paging.pendingHistoryQueries.takeFirst();
}

// The reply must hold at least one message, since first() may not be called on an empty list.
// Callers check this beforehand.
void KRelvaneMgr::advanceCursors(const RecvUnread& reply)
{
    m_paging.syncNextCur = reply.nextCur;
    m_paging.syncLastCur = reply.msgs.first().msgId;
}

void KRelvaneMgr::onSyncUnreadMsgReply(const RecvUnread& reply)
{
    // The cloud did not answer. This page comes from the store alone, and without a new snapshot a
    // short one is not asked for again; the next page tries the cloud anew.
    if (reply.clientId == 0 && reply.statusInfo.code == SoftBus::Protocol::StatusInfo().code) {
        KUtils::logInfo("recvUnread.clientId == 0 && recvUnread.statusInfo.code == -1");
        m_paging.unreadSyncMode = true;
        if (!m_paging.pendingHistoryQueries.isEmpty())
            queryStore(m_paging.pendingHistoryQueries.takeFirst(), {});
        return;
    }

    // An empty reply ends the sync: unless offline mode is on, later queries go straight to the
    // store, and short pages are no longer filled up.
    m_paging.unreadSyncMode = !reply.msgs.isEmpty();
    if (reply.msgs.isEmpty()) {
        KUtils::logInfo(QString("unreadList msgs is empty nextCur:%1").arg(reply.nextCur));
    } else {
        m_paging.offlineNoticeSeen = true;
        advanceCursors(reply);
    }

    if (const auto query = takePendingQuery())
        queryStore(*query, KMsgBatch::fromUnread(reply.msgs, m_clientIdGenerator).msgs);
}

void KRelvaneMgr::onQueryMsgsResult(int /*taskId*/, const QVariantMap& result)
{
    const auto msgs = result[StoreKey::msgList].value<QList<KMsg>>();

    // While the cloud has more, a page that came out short is filled up from there.
    if (m_paging.unreadSyncMode && !m_paging.historyQuerySnapshot.isEmpty()) {
        const auto [msgId, count] = m_paging.historyQuerySnapshot.takeFirst();
        // If 20 were asked for and the store gave 12, the 12 are not passed on; the query is
        // repeated through queryOldMsgList with the same msgId and the full count of 20.
        if (msgs.size() < count) {
            KUtils::logInfo(QString("syncNextCur:%1 syncLastCur:%2 msgId:%3 count:%4")
                                .arg(m_paging.syncNextCur)
                                .arg(m_paging.syncLastCur)
                                .arg(msgId)
                                .arg(count));
            queryOldMsgList(msgId, count);
            return;
        }
    }

    KUtils::logInfo(summaryOf(msgs));
    onReceiveHistoryMsgs(msgs);

    // The exchange is reached only while no offline notice has been seen, and its old value lets
    // the count be asked for just once until m_paging is reset.
    if (!m_paging.offlineNoticeSeen && !std::exchange(m_paging.countQueried, true))
        m_storage.postTask(StoreTask::getCount, {{StoreKey::condition, QString()}}, this,
                           "onQueryCountResult");
}

void KRelvaneMgr::onQueryCountResult(int /*taskId*/, const QVariantMap& result)
{
    // A count that failed reads 0 as well.
    if (result[StoreKey::isSuccess].toBool() && result[StoreKey::count].toInt() == 0)
        insertHint(KMsgType::NoMessagesHint);
}
