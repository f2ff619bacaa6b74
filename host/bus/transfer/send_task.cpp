/*
 * Carries one send through its channels, near field before upload. run announces the channels, has
 * sendToPeers offer the file to the peers in parallel, and then uploads to the one store channel
 * if the task has it. Each peer is served by sendToPeer on a thread with its own link and its own
 * SourceFile, so these threads share just the task, what it refers to and the stop signal.
 * sendToPeers waits for all of them, so no peer is still being served when the upload begins.
 * Steps that can fail run inside attempt, whose Ending the channel's reporter passes on.
 */
#include "host/bus/transfer/send_task.h"

#include "host/bus/core.h"
#include "host/bus/device_directory.h"
#include "host/bus/log.h"
#include "host/bus/transfer/file_store.h"
#include "host/bus/transfer/journal.h"
#include "host/bus/transfer/source_file.h"
#include "records/operations.h"
#include "records/task_extra.h"

namespace Bus {

using namespace SoftBus::Protocol;

namespace {

// The file's message follows the upload. A device that has the file by near field lists it once
// only if its module has stored it by then, and no call tells the bus when that is.
constexpr std::chrono::milliseconds storingTime(300);

// Starts where the peer's Accept said. For a file of 200 KiB and an offset of 64 KiB, the Data
// frames hold 64, 64 and 8 KiB, and the checksum still covers all 200, because skipTo hashes what
// it passes over.
void sendRest(PeerLink& link, SourceFile& file, qint64 offset, ChannelReporter& reporter,
              const StopSignal& stop)
{
    file.skipTo(offset, stop);
    while (!file.atEnd()) {
        link.send(FrameType::Data, file.read(PeerLink::largestPayload));
        reporter.progress(file.offset());
    }
    link.send(FrameType::Checksum, file.finish(stop).toLatin1());
    // The peer's word that it has the file is what completes the send; without this wait, a copy
    // that it rejects would count as delivered.
    link.receive({FrameType::Stored});
}

} // namespace

SendTask::SendTask(Core& core, Journal& journal, TaskRecord record, StatusSink sink)
    : m_core(core)
    , m_journal(journal)
    , m_record(std::move(record))
    , m_sink(std::move(sink))
{
}

void SendTask::announce() const
{
    if (!storeChannel().isEmpty())
        reporterFor(storeChannel()).waiting();
}

void SendTask::run(const QList<Peer>& peers, const StopSignal& stop) const
{
    announceChannels(peers);
    const bool delivered = m_record.uses(OperationType::nearField) && sendToPeers(peers, stop);
    // The 300 ms run from the start of the upload, so one that takes 250 ms is held back for 50
    // more and one that takes 2 s not at all. A default QDeadlineTimer has already expired, which
    // means no wait.
    if (!storeChannel().isEmpty())
        upload(delivered ? QDeadlineTimer(storingTime) : QDeadlineTimer(), stop);
}

QString SendTask::storeChannel() const
{
    // The cloud wins when a task names both stores, so a task has at most one store channel.
    if (m_record.uses(OperationType::cloud))
        return Channel::cloud;
    return m_record.uses(OperationType::tempSpace) ? Channel::tempSpace : QString();
}

void SendTask::announceChannels(const QList<Peer>& peers) const
{
    TaskChannelInfo channels{.state = TaskChannelInfo::State::Settled};
    for (const Peer& peer : peers)
        channels.subList.append({.name = peer.deviceId});
    if (!storeChannel().isEmpty())
        channels.subList.append({.name = storeChannel()});

    const TaskChannelNotice notice{.taskId = m_record.taskId,
                                   .list = {channels},
                                   .extraJson =
                                       TaskExtra::write({{TaskExtra::msgId, m_record.msgId}})};
    m_core.dispatcher().notify(Operations::TaskChannelNotice, notice.toQString(), m_record.taskId);
}

void SendTask::reportReach(const QStringList& reached, const QStringList& lost) const
{
    KMultiTaskInfo status;
    status.taskId = m_record.taskId;
    status.channel = Channel::ping;
    // Lost devices count too: two reached, one lost and a cloud upload make 4.
    status.channelCount = reached.size() + lost.size() + (storeChannel().isEmpty() ? 0 : 1);
    status.loseChannelList = lost;
    for (const QString& deviceId : reached)
        status.nearChannelInfoList.append({.name = deviceId, .type = NearChannelInfo::receiving});
    m_sink(status.toQString());
}

bool SendTask::sendToPeers(const QList<Peer>& peers, const StopSignal& stop) const
{
    std::vector<std::future<bool>> answers;
    std::vector<std::future<Ending>> endings;
    for (const Peer& peer : peers) {
        std::promise<bool> takesPart;
        // The future must be taken before the promise moves into the thread. The future from
        // std::async waits for its thread when destroyed, so even an exception here leaves no
        // thread behind that still uses this task.
        answers.push_back(takesPart.get_future());
        endings.push_back(std::async(std::launch::async, &SendTask::sendToPeer, this, peer,
                                     std::cref(stop), std::move(takesPart)));
    }

    QStringList reached;
    QStringList lost;
    // This waits until each peer has answered or failed, not until it has the file; quick peers
    // are already receiving data meanwhile. Both vectors are filled in the order of the peers, so
    // one index serves for all.
    for (int i = 0; i < peers.size(); ++i)
        (answers[i].get() ? reached : lost).append(peers[i].deviceId);
    reportReach(reached, lost);

    // Only the end of a channel takes the message out of the sending state.
    if (reached.isEmpty() && storeChannel().isEmpty())
        reporterFor(lost.value(0)).ended({Outcome::Unreachable, "no device takes the file"});

    const auto delivered = std::ranges::count_if(
        endings, [](std::future<Ending>& ending) { return ending.get().isFinished(); });
    // One delivery out of three returns true and still leaves the task recallable, for the two
    // devices that lack the file and have no store to get it from.
    if (delivered < peers.size() && storeChannel().isEmpty() && !stop.isRaised())
        m_journal.update(m_record, [](TaskRecord& record) { record.recallable = true; });
    return delivered > 0;
}

Ending SendTask::sendToPeer(const Peer& peer, const StopSignal& stop,
                            std::promise<bool> takesPart) const
{
    PeerLink link(m_core.devices().nearFieldSecret(), stop);
    std::optional<SourceFile> file;
    Frame answer;
    Ending ending = attempt([&] {
        // Opening the file before connecting means that a missing or changed one ends the attempt
        // before the peer sees an offer.
        file.emplace(m_record.path, m_record.stamp());
        FileOffer offer = m_record.file;
        offer.recipientId = peer.deviceId;
        link.connectTo(peer);
        link.send(FrameType::Offer, offer.toQString().toUtf8());
        // The frame is copied, since the link's own one is valid just until its next call.
        answer = link.receive({FrameType::Accept, FrameType::Stored});
    });

    // A device that is out of reach is no failure while the file has other ways to go.
    const bool isChannel = ending.isFinished() || stop.isRaised();
    // sendToPeers blocks on this promise, so it is kept before the long part of the send. After a
    // stop the peer counts as taking part, which lets its channel report how it ended.
    takesPart.set_value(isChannel);

    ChannelReporter reporter = reporterFor(peer.deviceId);
    if (ending.isFinished()) {
        const bool isStored = answer.type == FrameType::Stored;
        // A peer that has the file starts, and ends, at its full size. A payload that is no number
        // reads as 0, which sends the file from its beginning.
        const qint64 offset = isStored ? file->size() : answer.payload.toLongLong();
        reporter.started(offset);
        if (!isStored)
            ending = attempt([&] { sendRest(link, *file, offset, reporter, stop); });
    }
    link.close(ending.outcome);

    if (isChannel)
        reporter.ended(ending);
    else
        logInfo(QString("No near field to %1: %2").arg(peer.deviceId, ending.reason));
    return ending;
}

void SendTask::upload(const QDeadlineTimer& earliestEnd, const StopSignal& stop) const
{
    const bool isCloud = m_record.uses(OperationType::cloud);
    ChannelReporter reporter = reporterFor(storeChannel());
    std::optional<FileStore> store;
    const Ending ending = attempt([&] {
        // The stop may have come during the near-field stage, so it is checked before the file is
        // opened.
        stop.throwIfRaised();
        SourceFile file(m_record.path, m_record.stamp());
        store.emplace(m_core.connection(),
                      isCloud ? FileStore::Kind::Cloud : FileStore::Kind::TempSpace);
        store->upload(m_record.file.id, m_record.file.name, file, stop, reporter.onProgress());
    });

    if (ending.isFinished())
        std::this_thread::sleep_for(earliestEnd.remainingTimeAsDuration());
    reporter.ended(ending);

    // The cloud has no age limit to clear away an upload that will not go on. This waits for the
    // server, which the user who has cancelled should not have to.
    const bool mayGoOn =
        ending.outcome == Outcome::Unreachable || ending.outcome == Outcome::Abandoned;
    if (isCloud && store && !ending.isFinished() && !mayGoOn)
        attempt([&] { store->removeIfIncomplete(m_record.file.id); });
}

ChannelReporter SendTask::reporterFor(const QString& channel) const
{
    return {m_core, m_record, channel, m_sink};
}

} // namespace Bus
