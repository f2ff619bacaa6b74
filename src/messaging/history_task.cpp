#include "messaging/history_task.h"

#include "manager/relvane_manager.h"
#include "messaging/pull_delegate.h"
#include "utils/log.h"
#include "utils/names.h"

#include <algorithm>
#include <limits>

using namespace KRelvane;
using Msg::KMsg;

namespace {

/// How many sequence numbers are checked for holes at a time.
constexpr qint64 windowSize = 30;
constexpr qint64 firstSeqId = 1;
constexpr int maxPasses = 2;

/// Hints, unsent messages and files that came by near field alone have no number.
bool hasSequenceId(const KMsg& msg)
{
    return msg.sequenceId >= firstSeqId;
}

} // namespace

RequestMsgsTask::RequestMsgsTask(RelvanePullDelegate& delegate, qint64 msgId, int count,
                                 qint64 minSeq)
    : QObject(&delegate)
    , m_delegate(delegate)
    , m_msgId(msgId)
    , m_count(std::clamp(count, 0, std::numeric_limits<int>::max() - 1))
    , m_minSeq(minSeq)
{
}

qint64 RequestMsgsTask::request()
{
    static qint64 lastTaskId = 0;
    KUtils::logInfo("request old msgs");
    m_taskId = ++lastTaskId;
    innerRequest(m_msgId);
    return m_taskId;
}

void RequestMsgsTask::innerRequest(qint64 anchor)
{
    KUtils::logInfo(QString("request begin part one msgId = %1").arg(anchor));
    readPage(anchor, [this](const Msgs& msgs) { handleNextReqeust(msgs); });
}

void RequestMsgsTask::handleNextReqeust(const Msgs& msgs)
{
    qint64 seq = m_minSeq;
    const auto newest = std::find_if(msgs.rbegin(), msgs.rend(), hasSequenceId);
    if (newest != msgs.rend() && newest->sequenceId > seq - KUtils::getPullRangeSize())
        seq = newest->sequenceId;
    KUtils::logInfo(QString("msgSeqId = %1").arg(seq));

    if (seq == 0 && m_delegate.localMaxSeqId() == 0) {
        KUtils::logInfo("request begin part two with empty request");
        m_openPulls = 1;
        m_delegate.engine().pullLatest(
            std::bind_front(&RequestMsgsTask::onRequestRangeCallback, this));
        return;
    }
    KUtils::logInfo(QString("request begin part two with seqId = %1").arg(seq));
    requestRanges(seq);
}

void RequestMsgsTask::requestRanges(qint64 seq)
{
    m_windowStart = std::max(seq - (windowSize - 1), firstSeqId);
    KUtils::logInfo(QString("request range left = %1, right = %2").arg(m_windowStart).arg(seq));

    const auto onHoles = [this](const QVariantMap& result) {
        KUtils::logInfo("request begin part three");
        const auto ranges = result[StoreKey::ranges].value<QList<Msg::KMsgSeqRange>>();
        if (ranges.isEmpty()) {
            KUtils::logInfo("db has the new msg list");
            // Read afresh all the same: another pull may just have filled a hole.
            readOwnPage();
        } else {
            KUtils::logInfo(QString("need request range list count = %1").arg(ranges.size()));
            pullRanges(ranges);
        }
    };
    m_delegate.requestOperation(
        StoreTask::RetrieveSequenceRealtedToMsg,
        {{StoreKey::start, m_windowStart}, {StoreKey::end, seq}, {StoreKey::gapSize, windowSize}},
        onHoles);
}

void RequestMsgsTask::pullRanges(const QList<Msg::KMsgSeqRange>& ranges)
{
    m_openPulls = ranges.size();
    for (const auto& [start, end] : ranges) {
        m_delegate.engine().requestRange(
            start, end, std::bind_front(&RequestMsgsTask::onRequestRangeCallback, this));
    }
}

void RequestMsgsTask::onRequestRangeCallback(bool ok, qint64 min, qint64 max,
                                             const PullSeqMsg& reply)
{
    if (!ok) {
        KUtils::logInfo("request old msg failed");
        if (const KRelvaneStatistics* statistics = KRelvaneMgr::statistics())
            statistics->reportSoftbussStatus("pull_old_msg_error");
        onRangeDone(false);
        return;
    }

    // Single numbers may be missing for good. A whole window of them means that the older messages
    // have expired; its top number belongs to the window before.
    if (reply.msgs.isEmpty() && max - min + 1 >= windowSize - 1)
        m_cloudExhausted = true;
    const qint64 newestPulled = reply.msgs.isEmpty() ? m_minSeq : reply.msgs.first().seqId;
    m_delegate.storePulledMsgs(reply, [this, newestPulled](bool stored, const Msgs&) {
        if (stored)
            m_minSeq = std::min(m_minSeq, newestPulled);
        onRangeDone(stored);
    });
}

void RequestMsgsTask::onRangeDone(bool ok)
{
    m_ok = m_ok && ok;
    if (--m_openPulls == 0)
        readOwnPage();
}

void RequestMsgsTask::readOwnPage()
{
    readPage(m_msgId, [this](Msgs msgs) {
        if (m_msgId != 0 && !msgs.isEmpty() && msgs.last().msgId == m_msgId)
            msgs.removeLast();
        if (msgs.size() > m_count)
            msgs.removeFirst();
        if (m_ok && mayHaveHoleBelowWindow(msgs))
            requestRanges(m_windowStart);
        else
            handleFinish(msgs);
    });
}

/// Hidden and deleted messages stretch a page beyond one window. Were it to jump an unseen hole
/// there, no later page would come back for it.
bool RequestMsgsTask::mayHaveHoleBelowWindow(const Msgs& page) const
{
    const auto isBelow = [this](const KMsg& msg) {
        return hasSequenceId(msg) && msg.sequenceId <= m_windowStart;
    };
    return !m_cloudExhausted && m_windowStart > firstSeqId && std::ranges::any_of(page, isBelow);
}

void RequestMsgsTask::handleFinish(const Msgs& page)
{
    ++m_passes;
    if (m_ok && !page.isEmpty() && page.size() < m_count) {
        const KMsg& oldest = page.first();
        if (oldest.sequenceId <= m_delegate.storedRangeStart()) {
            KUtils::logInfo(
                QString("request no more data, the min id = %1").arg(oldest.sequenceId));
        } else if (m_passes < maxPasses) {
            KUtils::logInfo(
                QString("request more seqId=%1,count=%2").arg(oldest.sequenceId).arg(m_count));
            innerRequest(oldest.msgId);
            return;
        }
    }

    KUtils::logInfo(page.isEmpty() ? "request part end request no list"
                                   : QString("request part end request range begin = %1, end = %2")
                                         .arg(page.first().sequenceId)
                                         .arg(page.last().sequenceId));
    emit requestFinish(m_taskId, m_ok, page);
}

void RequestMsgsTask::readPage(qint64 anchor, const std::function<void(const Msgs&)>& then)
{
    const auto onRead = [then](const QVariantMap& result) {
        then(result[StoreKey::msgList].value<Msgs>());
    };
    if (anchor == 0) {
        m_delegate.requestOperation(StoreTask::QueryLastMsgs, {{StoreKey::count, m_count}}, onRead);
        return;
    }
    m_delegate.requestOperation(
        StoreTask::QueryFrontMsgs,
        {{StoreKey::msgId, anchor}, {StoreKey::count, m_count + 1}, {StoreKey::containSelf, true}},
        onRead);
}
