#pragma once

#include "records/msg.h"
#include "store/seq_range.h"

#include <QList>
#include <QObject>

#include <functional>

class RelvanePullDelegate;

namespace SoftBus::Protocol {
struct PullSeqMsg;
}

/// Makes one page of history: looks for holes in the sequence numbers around the page, fills them
/// from the cloud, and reads the page from the store.
///
/// A child of the pull delegate, through which all its requests go. It reports once, and only when
/// none of them is open, so that it can be deleted then.
class RequestMsgsTask : public QObject
{
    Q_OBJECT

public:
    /// The page holds the `count` messages before `msgId`, or the newest for 0.
    RequestMsgsTask(RelvanePullDelegate& delegate, qint64 msgId, int count, qint64 minSeq);

    /// Starts, and returns the task's id.
    qint64 request();

    /// The delegate's history cursor, lowered by what this task has pulled.
    qint64 minSeq() const { return m_minSeq; }

signals:
    /// When a hole could not be filled, `ok` is false and the page is what the store has.
    void requestFinish(qint64 taskId, bool ok, const QList<KRelvane::Msg::KMsg>& msgs);

private:
    using Msgs = QList<KRelvane::Msg::KMsg>;
    using PullSeqMsg = SoftBus::Protocol::PullSeqMsg;

    void innerRequest(qint64 anchor);
    void handleNextReqeust(const Msgs& msgs);
    void requestRanges(qint64 seq);
    void pullRanges(const QList<KRelvane::Msg::KMsgSeqRange>& ranges);
    void onRequestRangeCallback(bool ok, qint64 min, qint64 max, const PullSeqMsg& reply);
    void onRangeDone(bool ok);
    void readOwnPage();
    void handleFinish(const Msgs& page);
    bool mayHaveHoleBelowWindow(const Msgs& page) const;

    /// Reads the page before an anchor, followed by the anchor itself unless that is deleted.
    void readPage(qint64 anchor, const std::function<void(const Msgs&)>& then);

    RelvanePullDelegate& m_delegate;
    const qint64 m_msgId;
    const int m_count;
    qint64 m_taskId = 0;
    qint64 m_minSeq;
    qint64 m_windowStart = 0; ///< The lowest number that has been checked for a hole.
    int m_openPulls = 0;
    int m_passes = 0;
    bool m_ok = true;
    bool m_cloudExhausted = false;
};
