/*
 * Handles one connection from another device, whose first frame decides its course: an offer leads
 * to receiving a file, a recall to asking for a file to be sent again. Receiving runs from the
 * journal check through takeFile to the final Stored frame, with the journal updated before and
 * after the data. Failures travel as interruptions up to serve, which closes the link with the
 * outcome. The free function at the end is the other side of a recall.
 */
#include "host/bus/transfer/incoming_link.h"

#include "host/bus/core.h"
#include "host/bus/device_directory.h"
#include "host/bus/transfer/channel_reporter.h"
#include "host/bus/transfer/file_names.h"
#include "host/bus/transfer/journal.h"
#include "host/bus/transfer/near_field.h"
#include "host/bus/transfer/partial_file.h"

#include <QFileInfo>

namespace Bus {

namespace {

// Offers and recalls share this payload. The id is checked here because it later goes into file
// names.
FileOffer offerIn(const Frame& frame)
{
    FileOffer offer;
    if (!offer.load(frame.payload.toStdString()) || !isFileId(offer.id) || offer.size < 0)
        throw Interruption(Outcome::Failed, "the offer makes no sense");
    return offer;
}

QString firstFreePath(const QString& folder, const QString& peerName)
{
    int number = 0;
    // With "a.txt" and "a(1).txt" present the result is "a(2).txt". Nothing reserves that name, so
    // the final path is the one that takeFile returns.
    while (QFileInfo::exists(numberedPath(folder, peerName, number)))
        ++number;
    return numberedPath(folder, peerName, number);
}

} // namespace

IncomingLink::IncomingLink(Core& core, Journal& journal, qint64 taskId, const StopSignal& stop)
    : m_core(core)
    , m_journal(journal)
    , m_taskId(taskId)
    , m_stop(stop)
    , m_link(core.devices().nearFieldSecret(), stop)
{
}

void IncomingLink::serve(qintptr descriptor, const RecallHandler& onRecall)
{
    // The outcome is kept so that the link can be closed with it, whether the work succeeded or
    // not.
    const Ending ending = attempt([&] {
        m_link.accept(descriptor);
        const Frame& opening = m_link.receive({FrameType::Offer, FrameType::Recall});
        if (opening.type == FrameType::Offer)
            receive(offerIn(opening));
        else
            recall(offerIn(opening), onRecall);
    });
    m_link.close(ending.outcome);
}

void IncomingLink::receive(const FileOffer& offer)
{
    // The port may once have been that of another device, whose record still names it.
    if (offer.recipientId != m_core.settings().deviceId)
        throw Interruption(Outcome::Failed, "the file is meant for another device");

    const auto earlier = m_journal.findFile(TaskKind::Receive, offer.id);
    // A file that is already stored is confirmed again without taking any data, so a repeated
    // offer makes no second copy.
    if (earlier && earlier->stored)
        return m_link.send(FrameType::Stored);

    TaskRecord record{.kind = TaskKind::Receive,
                      .taskId = m_taskId,
                      .file = offer,
                      .path = firstFreePath(m_core.settings().downloadDir, offer.name)};
    // Saved before any data comes, so that the journal knows of the file even if the transfer
    // breaks off.
    m_journal.save(record);

    ChannelReporter reporter(m_core, record, offer.senderId, statusNotices(m_core, m_taskId));
    const Ending ending = attempt([&] { reporter.setOutputPath(takeFile(offer, reporter)); });
    record.stored = ending.isFinished();
    m_journal.save(record);
    // Only cancelling deletes the partial file here; after other endings it is left for a later
    // attempt to continue.
    if (ending.outcome == Outcome::Cancelled)
        QFile::remove(record.partialPath());
    reporter.ended(ending);

    // The inner attempt caught the interruption so that the journal and the reporter could be
    // served; it is thrown again for serve to close the link with the same outcome.
    if (!ending.isFinished())
        throw Interruption(ending.outcome, ending.reason);
    m_link.send(FrameType::Stored);
}

QString IncomingLink::takeFile(const FileOffer& offer, ChannelReporter& reporter)
{
    PartialFile file(m_core.settings().downloadDir, offer.id, offer.size);
    // The offset tells the sender how much is already here: with 600000 bytes present, the data
    // should start at byte 600000.
    m_link.send(FrameType::Accept, QByteArray::number(file.offset()));
    reporter.started(file.offset());
    file.resume(m_stop);
    while (!file.isComplete()) {
        file.append(m_link.receive({FrameType::Data}).payload);
        reporter.progress(file.offset());
    }
    // The checksum frame is expected even for an empty file, for which the loop above does not
    // run. The file gets its final name after it has passed.
    file.verify(m_link.receive({FrameType::Checksum}).payload);
    return file.moveToFreeName(offer.name);
}

void IncomingLink::recall(const FileOffer& offer, const RecallHandler& onRecall)
{
    const auto record = m_journal.findFile(TaskKind::Send, offer.id);
    // The file must be one that this device recorded as sending, be marked recallable, and still
    // have its source.
    if (!record || !record->recallable || !record->hasItsSource())
        throw Interruption(Outcome::Failed, "the file is not on offer");
    // The handler runs before the answer, so if it throws, no Accept is sent.
    onRecall(offer.id, offer.recipientId);
    m_link.send(FrameType::Accept);
}

void recallFile(Core& core, const FileOffer& offer, const StopSignal& stop)
{
    PeerLink link(core.devices().nearFieldSecret(), stop);
    link.connectTo(nearFieldPeer(core, offer.senderId));
    link.send(FrameType::Recall, offer.toQString().toUtf8());
    // Any data comes later over another connection; this one ends once the sender has agreed.
    link.receive({FrameType::Accept});
}

} // namespace Bus
