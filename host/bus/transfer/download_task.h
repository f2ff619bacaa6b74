#pragma once

#include "host/bus/request.h"
#include "host/bus/transfer/channel_reporter.h"
#include "records/file_identity.h"

#include <optional>

namespace Bus {

class Journal;

/// Brings a file from the temporary space to the path that the module has chosen. It runs on a
/// worker thread, and answers the request with its statuses.
class DownloadTask
{
public:
    DownloadTask(Core& core, Journal& journal,
                 const SoftBus::Protocol::DownloadTaskRequest& download, Request request);

    /// Makes the task known to the module, which can then stop it while it waits for its turn.
    void announce() const;
    void run(const StopSignal& stop) const;

private:
    void download(ChannelReporter& reporter, const StopSignal& stop) const;
    ChannelReporter makeReporter() const;

    Core& m_core;
    Journal& m_journal;
    const Request m_request;
    const TaskRecord m_record;
    /// The empty file that held the path when the module asked: the one that it made to keep the
    /// name. The module asks again after a restart, so this need not outlast one.
    const std::optional<KRelvane::FileIdentity> m_placeholder;
};

} // namespace Bus
