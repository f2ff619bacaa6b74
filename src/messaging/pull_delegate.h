#pragma once

#include "messaging/pull_engine.h"
#include "records/msg.h"
#include "store/storage.h"

#include <QHash>
#include <QObject>

#include <functional>

class RequestMsgsTask;

/// Keeps the store in step with the cloud's message sequence: pulls what is new, checks announced
/// messages for gaps, and pages through history. The manager owns it, on the GUI thread, for as
/// long as the store's worker runs.
class RelvanePullDelegate final : public QObject, public SoftBusPull::PullDelegate
{
    Q_OBJECT

public:
    using Msgs = QList<KRelvane::Msg::KMsg>;
    using StoreCallback = std::function<void(const QVariantMap& result)>;
    /// `added` holds the messages that were not stored before.
    using StoredCallback = std::function<void(bool ok, const Msgs& added)>;

    RelvanePullDelegate();

    void start();
    void stop();

    /// Stores an announced message when it is the next in sequence, and then sets `*handled`. One
    /// that leaves a gap is pulled together with the gap, and one that is known is dropped.
    /// `onStored` runs once the store is known to hold the message.
    void handleMsgNotice(const KRelvane::Msg::KMsg& msg, bool* handled,
                         const std::function<void()>& onStored = {});

    /// Asks for the `count` messages before `msgId`, or the newest for 0, and returns the task's
    /// id. sigRecieveHistoryMsgs() answers.
    qint64 requestMsgs(qint64 msgId, int count);

    qint64 localMaxSeqId() const override { return m_localMaxSeqId; }
    void onPullResult(bool ok, const SoftBus::Protocol::PullSeqMsg& reply, bool latest) override;

    // For the history tasks.
    qint64 storedRangeStart() const { return m_storedRangeStart; }
    SoftBusPull::KPullMsgManager& engine() { return m_engine; }
    void storePulledMsgs(const SoftBus::Protocol::PullSeqMsg& reply,
                         const StoredCallback& callback);
    /// The callback never runs when the store refuses the task, which it does only at sign-out.
    void requestOperation(KRelvane::StoreTask type, const QVariantMap& params,
                          StoreCallback callback);

signals:
    /// Pulled messages that are new, as a PullSeqMsg, with the ids under which they are stored.
    void sigReceiveUnReadMsgs(const QString& json, bool pulled,
                              const QHash<qint64, qint64>& msgIdBySeqId);
    void sigRecieveHistoryMsgs(const QList<KRelvane::Msg::KMsg>& msgs);
    void sigMaxSeqIdChange(qint64 seqId);
    /// A message of this PC that counted as unsent has turned up in the cloud, and is marked sent:
    /// only the acknowledgement was lost.
    void sigSendConfirmed(const KRelvane::Msg::KMsg& msg);

private slots:
    void callbackToOperationFunction(int id, const QVariantMap& result);
    void onRequestFinish(qint64 taskId, bool ok, const QList<KRelvane::Msg::KMsg>& msgs);

private:
    void onStoredRange(const QVariantMap& result);
    void onSeqNotice(const QString& body);
    void handlePulledMsgs(const SoftBus::Protocol::PullSeqMsg& reply,
                          const std::function<void(bool stored)>& then = {});
    void storeMsgs(const Msgs& msgs, KRelvane::Msg::KMsgSeqRange range,
                   const StoredCallback& callback);
    void setLocalMaxSeqId(qint64 seqId);

    qint64 m_localMaxSeqId = 0;
    qint64 m_storingMaxSeqId = 0; ///< The highest number on its way into the store.
    qint64 m_storedRangeStart = 0;
    qint64 m_historyCursor = 0; ///< Where paging looks for holes when its page does not tell.
    SoftBusPull::KPullMsgManager m_engine;
    QHash<int, StoreCallback> m_operations;
    QHash<qint64, RequestMsgsTask*> m_historyTasks;
};
