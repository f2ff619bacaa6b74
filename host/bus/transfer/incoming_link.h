#pragma once

#include "host/bus/transfer/peer_link.h"
#include "host/bus/transfer/task_record.h"

namespace Bus {

class ChannelReporter;
class Core;
class Journal;

/// Serves one near-field connection that was made to this device, on a worker thread.
class IncomingLink
{
public:
    /// Learns that a device asks for the rest of a file.
    using RecallHandler = std::function<void(const QString& fileId, const QString& deviceId)>;

    IncomingLink(Core& core, Journal& journal, qint64 taskId, const StopSignal& stop);

    void serve(qintptr descriptor, const RecallHandler& onRecall);

private:
    void receive(const FileOffer& offer);
    QString takeFile(const FileOffer& offer, ChannelReporter& reporter);
    void recall(const FileOffer& offer, const RecallHandler& onRecall);

    Core& m_core;
    Journal& m_journal;
    const qint64 m_taskId;
    const StopSignal& m_stop;
    PeerLink m_link;
};

/// Asks the sender of a half-received file for the rest, which then comes over a new connection.
/// Blocks, and throws an Interruption when the sender cannot be reached or will not.
void recallFile(Core& core, const FileOffer& offer, const StopSignal& stop);

} // namespace Bus
