#pragma once

#include "messaging/pull_delegate.h"
#include "tests/store/store_fixture.h"
#include "tests/support/cloud_queue.h"
#include "tests/support/running_manager.h"
#include "utils/settings.h"

namespace Testing {

/// The numbers from `first` to `last`.
inline Ids numbers(qint64 first, qint64 last)
{
    Ids all;
    for (qint64 number = first; number <= last; ++number)
        all.append(number);
    return all;
}

inline Ids seqsOf(const Msgs& msgs)
{
    Ids seqs;
    for (const KMsg& msg : msgs)
        seqs.append(msg.sequenceId);
    return seqs;
}

/// A pull delegate of the test's own, over the real manager's store and the real proxy.
struct PullFixture : testing::Test
{
    static RunningManager managerWithoutDelegate()
    {
        KUtils::setPullMsgSwitch(false, false);
        return {};
    }

    /// Stores these of the cloud's messages, as an earlier run would have.
    void storeAlready(const Ids& seqs)
    {
        Msgs msgs;
        for (const qint64 seq : seqs)
            msgs.append(announced(seq));
        ASSERT_TRUE(succeeded(KRelvaneMgr::storage()->runTaskSync(
            StoreTask::InsertOrUpdateMsgsByCliendId, {{"msgList", QVariant::fromValue(msgs)}})));
    }

    /// What the manager makes of a message's notice.
    KMsg announced(qint64 seq)
    {
        return {.msgId = KRelvaneMgr::clientIdGenerator()->makeClientId(cloud.milliTimeOf(seq)),
                .clientId = CloudQueue::clientIdOf(seq),
                .sequenceId = seq,
                .view = cloud.entries.value(seq).hidden};
    }

    /// Starts the delegate, and returns its still unanswered question whether the device is online.
    BusRequest start()
    {
        delegate = std::make_unique<RelvanePullDelegate>();
        QObject::connect(delegate.get(), &RelvanePullDelegate::sigReceiveUnReadMsgs,
                         [this](const QString& json, bool, const QHash<qint64, qint64>& ids) {
                             SoftBus::Protocol::PullSeqMsg batch;
                             ASSERT_TRUE(batch.loadQString(json));
                             for (const auto& item : batch.msgs)
                                 news.prepend(
                                     {.msgId = ids.value(item.seqId), .sequenceId = item.seqId});
                         });
        QObject::connect(delegate.get(), &RelvanePullDelegate::sigRecieveHistoryMsgs,
                         [this](const Msgs& page) { pages.append(page); });
        delegate->start();
        return bus.next(Operations::QueryOnline);
    }

    /// Waits until neither the bus nor the store has anything left to do.
    void waitForQuiet()
    {
        for (int before = -1; before != host().log.lines.size();) {
            before = host().log.lines.size();
            bus.flush();
            storedMsgs();
            drainEvents();
        }
    }

    static Msgs storedMsgs()
    {
        return KRelvaneMgr::storage()
            ->runTaskSync(StoreTask::QueryLastMsgs, {{"count", 1000}})["msgList"]
            .value<Msgs>();
    }

    FakeBus bus;
    CloudQueue cloud{bus};
    RunningManager manager = managerWithoutDelegate();
    std::unique_ptr<RelvanePullDelegate> delegate;
    Msgs news; ///< Each batch oldest first, and the latest batch in front.
    QList<Msgs> pages;
};

} // namespace Testing
