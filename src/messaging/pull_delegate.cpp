#include "messaging/pull_delegate.h"

#include "manager/msg_batch.h"
#include "manager/relvane_manager.h"
#include "messaging/history_task.h"
#include "records/device_operations.h"
#include "records/pull.h"
#include "records/transfer_data.h"
#include "softbus/communicator_proxy.h"
#include "softbus/reply_to.h"
#include "utils/host.h"
#include "utils/log.h"
#include "utils/names.h"

#include <algorithm>
#include <ranges>

using namespace KRelvane;
using SoftBus::Protocol::noSeqId;
using SoftBus::Protocol::PullSeqMsg;
using SoftBus::Protocol::SeqMsgInfo;

namespace {

void report(const QString& status)
{
    if (const KRelvaneStatistics* statistics = KRelvaneMgr::statistics())
        statistics->reportSoftbussStatus(status);
}

qint64 maxSeqIdOfOurQueue(const SoftBus::Protocol::OnlineSeqNotice& notice)
{
    for (const auto& [action, maxSeqId] : notice.seqList.maxSeqList) {
        if (action.compare(KUtils::softbusQueueName, Qt::CaseInsensitive) == 0)
            return maxSeqId;
    }
    return noSeqId;
}

/// Nothing when the content is no transfer data.
std::optional<Msg::KMsg> toMsg(const SeqMsgInfo& pulled)
{
    KSoftBussRelvane::Protocol::TransferData data;
    if (!data.loadQString(pulled.body.content))
        return std::nullopt;
    Msg::KMsg msg = msgFromPull(pulled, data);
    if (ClientIdGenerator* ids = KRelvaneMgr::clientIdGenerator())
        msg.msgId = ids->makeClientId(pulled.milliTime());
    return msg;
}

} // namespace

RelvanePullDelegate::RelvanePullDelegate()
    : m_engine(
        *this, KUtils::softbusQueueName,
        {.appId = KUtils::appId, .userId = KUtils::getUserId(), .deviceId = KUtils::getDeviceId()},
        KUtils::getPullMsgLimit())
{
    const auto onNotice = [this](int, const CommunicationContent& notice) {
        onSeqNotice(notice.body);
    };
    KCommunicatorProxy::instance().listenMessage(
        Operations::OnlineSeqNotice, SoftBus::replyTo(this, onNotice, SoftBus::Delivery::Queued));
}

void RelvanePullDelegate::start()
{
    KUtils::logInfo("start pull delegate");
    m_engine.stop();
    requestOperation(StoreTask::GetSequenceRange, {},
                     [this](const QVariantMap& result) { onStoredRange(result); });
    setLocalMaxSeqId(0);
}

void RelvanePullDelegate::stop()
{
    m_engine.stop();
}

void RelvanePullDelegate::onStoredRange(const QVariantMap& result)
{
    if (result.contains(StoreKey::range)) {
        const auto [start, end] = result[StoreKey::range].value<Msg::KMsgSeqRange>();
        setLocalMaxSeqId(end);
        m_storedRangeStart = start;
        m_historyCursor = start;
        KUtils::logInfo(QString("range start = %1, end = %2").arg(start).arg(end));
    } else {
        KUtils::logInfo("range request error");
    }

    const auto onReply = [this](int, const CommunicationContent& content) {
        if (SoftBus::Protocol::OnlineReply reply; reply.loadQString(content.body) && reply.online) {
            if (KRelvaneMgr* manager = KRelvaneMgr::instance())
                manager->setStartPullType(KRelvaneMgr::StartedByOnlineState);
            m_engine.start(noSeqId);
        }
        return CobLifeState::Dead;
    };
    KCommunicatorProxy::instance().send({.operation = Operations::QueryOnline},
                                        SoftBus::replyTo(this, onReply, SoftBus::Delivery::Queued));
    report("login");
}

void RelvanePullDelegate::onSeqNotice(const QString& body)
{
    SoftBus::Protocol::OnlineSeqNotice notice;
    if (!notice.loadQString(body) || !notice.online)
        return;
    if (KRelvaneMgr* manager = KRelvaneMgr::instance()) {
        if (m_engine.isStarted())
            manager->resetStartPullType();
        manager->setStartPullType(KRelvaneMgr::StartedBySeqNotice);
    }
    m_engine.stop();
    m_engine.start(maxSeqIdOfOurQueue(notice));
}

void RelvanePullDelegate::handleMsgNotice(const Msg::KMsg& msg, bool* handled,
                                          const std::function<void()>& onStored)
{
    const auto whenStored = [onStored](bool stored) {
        if (stored && onStored)
            onStored();
    };
    // Notices come faster than the store answers. Judged by the local maximum alone, a repeated
    // one would be shown twice, and each of a quick run would look like a gap. One that is on its
    // way into the store is left to the store of its first notice or of its pull.
    if (msg.sequenceId <= m_localMaxSeqId)
        return whenStored(true);
    const qint64 known = std::max(m_localMaxSeqId, m_storingMaxSeqId);
    if (msg.sequenceId <= known)
        return;
    if (msg.sequenceId == known + 1) {
        storeMsgs({msg}, {m_storedRangeStart, msg.sequenceId},
                  [whenStored](bool ok, const Msgs&) { whenStored(ok); });
        *handled = true;
        return;
    }
    const qint64 seqId = msg.sequenceId;
    m_engine.requestRange(
        m_localMaxSeqId + 1, noSeqId,
        [this, seqId, whenStored](bool ok, qint64, qint64, const PullSeqMsg& reply) {
            if (!ok)
                return;
            // A reply without its lower bound stores nothing.
            const bool brought =
                reply.minSeqId >= 1 && std::ranges::any_of(reply.msgs, [seqId](const auto& pulled) {
                    return pulled.seqId == seqId;
                });
            handlePulledMsgs(reply,
                             [whenStored, brought](bool stored) { whenStored(stored && brought); });
        });
}

void RelvanePullDelegate::onPullResult(bool ok, const PullSeqMsg& reply, bool latest)
{
    if (!ok)
        report("pull_error");
    else if (latest)
        handlePulledMsgs(reply);
}

/// Only the store can tell which messages are new: pulls overlap, and each may bring the same ones.
void RelvanePullDelegate::handlePulledMsgs(const PullSeqMsg& reply,
                                           const std::function<void(bool stored)>& then)
{
    storePulledMsgs(reply, [this, reply, then](bool stored, const Msgs& added) {
        if (then)
            then(stored);
        QHash<qint64, qint64> msgIdBySeqId;
        for (const Msg::KMsg& msg : added) {
            if (msg.view == 0)
                msgIdBySeqId.insert(msg.sequenceId, msg.msgId);
        }
        PullSeqMsg unread{.statusInfo = reply.statusInfo, .minSeqId = reply.minSeqId};
        for (const SeqMsgInfo& pulled : reply.msgs) {
            if (msgIdBySeqId.contains(pulled.seqId))
                unread.msgs.append(pulled);
        }
        if (!unread.msgs.isEmpty())
            emit sigReceiveUnReadMsgs(unread.toQString(), true, msgIdBySeqId);
    });
}

void RelvanePullDelegate::storePulledMsgs(const PullSeqMsg& reply, const StoredCallback& callback)
{
    // Oldest first, so that the ids of one millisecond rise with the sequence.
    Msgs msgs;
    for (const SeqMsgInfo& pulled : std::views::reverse(reply.msgs)) {
        if (const std::optional<Msg::KMsg> msg = toMsg(pulled))
            msgs.append(*msg);
    }
    if (msgs.isEmpty() || reply.minSeqId < 1)
        return callback(true, {});
    storeMsgs(msgs, {reply.minSeqId, reply.msgs.first().seqId}, callback);
}

void RelvanePullDelegate::storeMsgs(const Msgs& msgs, Msg::KMsgSeqRange range,
                                    const StoredCallback& callback)
{
    const auto onStored = [this, range, callback](const QVariantMap& result) {
        const bool ok = result[StoreKey::isSuccess].toBool();
        if (ok) {
            if (m_localMaxSeqId < range.end)
                setLocalMaxSeqId(range.end);
            m_storedRangeStart = std::max(m_storedRangeStart, range.start);
        } else {
            m_storingMaxSeqId = 0;
        }
        for (const Msg::KMsg& msg : result[StoreKey::confirmedList].value<Msgs>())
            emit sigSendConfirmed(msg);
        if (callback)
            callback(ok, result[StoreKey::addedList].value<Msgs>());
    };
    m_storingMaxSeqId = std::max(m_storingMaxSeqId, range.end);
    requestOperation(StoreTask::InsertOrUpdateMsgsByCliendId,
                     {{StoreKey::msgList, QVariant::fromValue(msgs)}}, onStored);
}

void RelvanePullDelegate::setLocalMaxSeqId(qint64 seqId)
{
    m_localMaxSeqId = seqId;
    emit sigMaxSeqIdChange(seqId);
}

qint64 RelvanePullDelegate::requestMsgs(qint64 msgId, int count)
{
    KUtils::logInfo(QString("requestMsgs msgid=%1, count=%2").arg(msgId).arg(count));
    auto* task = new RequestMsgsTask(*this, msgId, count, m_historyCursor);
    connect(task, &RequestMsgsTask::requestFinish, this, &RelvanePullDelegate::onRequestFinish);
    const qint64 taskId = task->request();
    m_historyTasks.insert(taskId, task);
    return taskId;
}

void RelvanePullDelegate::onRequestFinish(qint64 taskId, bool, const Msgs& msgs)
{
    RequestMsgsTask* task = m_historyTasks.take(taskId);
    m_historyCursor = task->minSeq();
    task->deleteLater();
    emit sigRecieveHistoryMsgs(msgs);
}

void RelvanePullDelegate::requestOperation(StoreTask type, const QVariantMap& params,
                                           StoreCallback callback)
{
    KStorage* storage = KRelvaneMgr::storage();
    if (const int id =
            storage ? storage->postTask(type, params, this, "callbackToOperationFunction") : 0)
        m_operations[id] = std::move(callback);
}

void RelvanePullDelegate::callbackToOperationFunction(int id, const QVariantMap& result)
{
    if (const StoreCallback callback = m_operations.take(id))
        callback(result);
}
