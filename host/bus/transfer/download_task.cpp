/*
 * Carries out one download from the temporary space: it fetches the manifest, fills a partial file
 * beside the target, and moves that into place. Statuses go out as answers to the request, from
 * announce as well as from run, each of which makes its own reporter.
 */
#include "host/bus/transfer/download_task.h"

#include "host/bus/core.h"
#include "host/bus/transfer/file_store.h"
#include "host/bus/transfer/journal.h"

namespace Bus {

using namespace SoftBus::Protocol;

// The initializers depend on the order of the members: m_record takes its task id from m_request,
// and m_placeholder looks at the path in m_record.
DownloadTask::DownloadTask(Core& core, Journal& journal, const DownloadTaskRequest& download,
                           Request request)
    : m_core(core)
    , m_journal(journal)
    , m_request(std::move(request))
    , m_record{.kind = TaskKind::Download,
               .taskId = m_request.taskId(),
               .file = {.id = download.inputFilePath,
                        .size = download.inputFileSizeInByte,
                        .clientId = download.clientId,
                        .action = download.action},
               .path = download.outputFilePath}
    , m_placeholder(KRelvane::FileIdentity::ofEmptyFile(m_record.path))
{
}

void DownloadTask::announce() const
{
    makeReporter().waiting();
}

void DownloadTask::run(const StopSignal& stop) const
{
    ChannelReporter reporter = makeReporter();
    // An interruption inside download becomes an Ending here, so failures are reported like
    // success, and the request is finished after that last status.
    reporter.ended(attempt([&] { download(reporter, stop); }));
    m_request.finish();
}

void DownloadTask::download(ChannelReporter& reporter, const StopSignal& stop) const
{
    stop.throwIfRaised();
    FileStore store(m_core.connection(), FileStore::Kind::TempSpace);
    // Only an id that has a manifest is known to be fit for a file name.
    const Manifest manifest = store.manifest(m_record.file.id, stop);
    if (manifest.size != m_record.file.size)
        throw Interruption(Outcome::Failed, "the file is not of the size that its message tells");

    PartialFile file(QFileInfo(m_record.path).path(), m_record.file.id, manifest.size);
    // The record is saved before the first chunk is fetched and removed after the file is in
    // place; an interruption between the two leaves it in the journal.
    m_journal.save(m_record);
    store.download(m_record.file.id, manifest, file, stop, reporter.onProgress());
    reporter.setOutputPath(file.moveInto(m_record.path, m_placeholder));
    m_journal.remove(m_record);
}

ChannelReporter DownloadTask::makeReporter() const
{
    return {m_core, m_record, Channel::tempSpace, statusAnswers(m_request)};
}

} // namespace Bus
