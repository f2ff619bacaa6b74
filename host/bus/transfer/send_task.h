#pragma once

#include "host/bus/transfer/channel_reporter.h"
#include "host/bus/transfer/peer_link.h"

#include <future>

namespace Bus {

class Journal;

/// Sends one file: first to every device in the near field at once, then to the temporary space or
/// the cloud, as far as the task has those channels. It runs on a worker thread.
class SendTask
{
public:
    SendTask(Core& core, Journal& journal, TaskRecord record, StatusSink sink);

    /// Makes the task known to the module, which can then stop it while it waits for its turn.
    void announce() const;
    void run(const QList<Peer>& peers, const StopSignal& stop) const;

private:
    /// "temp", "cloud" or empty.
    QString storeChannel() const;

    void announceChannels(const QList<Peer>& peers) const;
    void reportReach(const QStringList& reached, const QStringList& lost) const;
    /// True when any of the devices has the file afterwards.
    bool sendToPeers(const QList<Peer>& peers, const StopSignal& stop) const;
    /// Keeps the promise as soon as it is known whether the device takes part.
    Ending sendToPeer(const Peer& peer, const StopSignal& stop, std::promise<bool> takesPart) const;
    void upload(const QDeadlineTimer& earliestEnd, const StopSignal& stop) const;

    ChannelReporter reporterFor(const QString& channel) const;

    Core& m_core;
    Journal& m_journal;
    const TaskRecord m_record;
    const StatusSink m_sink;
};

} // namespace Bus
