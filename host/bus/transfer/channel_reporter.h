#pragma once

#include "host/bus/transfer/outcome.h"
#include "host/bus/transfer/task_record.h"
#include "records/task_reports.h"

#include <QDeadlineTimer>

namespace Bus {

class Core;
class Request;

/// Takes the JSON text of a task's status, on any thread.
using StatusSink = std::function<void(const QString& status)>;

StatusSink statusAnswers(const Request& request);
/// For a task that no request started: its statuses go to those who listen for them.
StatusSink statusNotices(Core& core, qint64 taskId);

/// Tells the module how a task fares on one channel. It belongs to the thread of that channel.
class ChannelReporter
{
public:
    /// The channel is "temp", "cloud" or the id of the other device.
    ChannelReporter(const Core& core, const TaskRecord& task, const QString& channel,
                    StatusSink sink);

    /// Says nothing but the task's id, without which the module could not stop it.
    void waiting();
    void started(qint64 offset);
    /// Passes on as many as a progress bar can show.
    void progress(qint64 bytesDone);
    /// Nothing is reported of an abandoned task.
    void ended(const Ending& ending);

    /// For a received file that has got another name than expected.
    void setOutputPath(const QString& path);

    Progress onProgress() { return std::bind_front(&ChannelReporter::progress, this); }

private:
    void failed(const Ending& ending);
    void report(SoftBus::ProtocolWrap::FileTransfer::Status status,
                SoftBus::Protocol::NearFieldStatus detail);

    const StatusSink m_sink;
    SoftBus::Protocol::KMultiTaskInfo m_status;
    QDeadlineTimer m_quietPeriod;
    qint64 m_bytesReported = 0;
};

} // namespace Bus
