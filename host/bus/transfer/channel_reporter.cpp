/*
 * Turns the course of a task into JSON status texts and passes them to a sink, which either
 * answers a request or notifies listeners. The constructor fills in what stays the same for the
 * whole task; later calls change a few fields of that one status record and send it again in full.
 * The record is not guarded by a lock, so calls must not overlap.
 */
#include "host/bus/transfer/channel_reporter.h"

#include "host/bus/core.h"
#include "host/bus/log.h"
#include "records/operations.h"
#include "records/task_extra.h"

#include <QDateTime>

namespace Bus {

using namespace SoftBus::Protocol;
using namespace SoftBus::ProtocolWrap::FileTransfer;

namespace {

constexpr std::chrono::milliseconds progressInterval(50);

TaskExtra::Values extrasOf(const TaskRecord& task)
{
    // A task that does not use the cloud carries just the file's id. For the others a cloudDir of
    // "a|b" and a file "c.txt" give the virtual path "a/b/c.txt".
    if (!task.uses(OperationType::cloud))
        return {{TaskExtra::ownerId, task.file.id}};
    return {
        {TaskExtra::cloudDir, task.cloudDir},
        {TaskExtra::newFileName, task.file.name},
        {TaskExtra::virtualPath, QString(task.cloudDir).replace('|', '/') + '/' + task.file.name}};
}

qint32 errorCodeOf(Outcome outcome, bool isSender)
{
    // A receiver tells expiry apart from other failures, nothing more; the finer codes below are
    // for senders.
    if (!isSender)
        return outcome == Outcome::Expired ? ErrorCode::fileExpired : ErrorCode::general;
    switch (outcome) {
    case Outcome::Unreachable:
        return ErrorCode::spaceUnavailable;
    case Outcome::Unreadable:
        return ErrorCode::sourceUnreadable;
    case Outcome::Changed:
        return ErrorCode::sourceChanged;
    default:
        return ErrorCode::general;
    }
}

} // namespace

StatusSink statusAnswers(const Request& request)
{
    // The request is captured by value, so the sink does not depend on the caller's reference.
    return [request](const QString& status) { request.update(status); };
}

StatusSink statusNotices(Core& core, qint64 taskId)
{
    // The core is captured by reference and must outlive the sink.
    return [&core, taskId](const QString& status) {
        core.dispatcher().notify(Operations::TaskStatusNotice, status, taskId);
    };
}

ChannelReporter::ChannelReporter(const Core& core, const TaskRecord& task, const QString& channel,
                                 StatusSink sink)
    : m_sink(std::move(sink))
{
    const FileOffer& file = task.file;
    // Downloads count as receiving too, since the test is for TaskKind::Send alone.
    const bool isSender = task.kind == TaskKind::Send;
    m_status.taskId = task.taskId;
    m_status.channel = channel;
    m_status.source = file.action;
    m_status.action = file.action;
    m_status.clientId = file.clientId;
    m_status.isSender = isSender;
    m_status.taskType = isSender ? TaskType::Send : TaskType::Receive;
    // Input and output swap with the direction: a sender reads the local path and writes to the
    // file id, a receiver the reverse.
    m_status.inputFilePath = isSender ? task.path : file.id;
    m_status.outputFilePath = isSender ? file.id : task.path;
    // A negative size is reported as 0.
    m_status.inputFileSizeInByte = std::max<qint64>(file.size, 0);
    m_status.extraJson = TaskExtra::write(extrasOf(task));
    m_status.msg.client_id = file.clientId;
    m_status.msg.from = {appId, core.settings().userId, file.senderId};
    m_status.msg.body = {.action = file.action, .content = file.content};
}

void ChannelReporter::waiting()
{
    report(Status::Waiting, NearFieldStatus::Started);
}

void ChannelReporter::started(qint64 offset)
{
    m_status.outputFileSizeInByte = offset;
    report(Status::Running, offset > 0 ? NearFieldStatus::Resumed : NearFieldStatus::Started);
}

void ChannelReporter::progress(qint64 bytesDone)
{
    m_status.outputFileSizeInByte = bytesDone;
    // By time alone, a transfer that stalls after a quick start would show none of its progress.
    const bool leapt = bytesDone - m_bytesReported > m_status.inputFileSizeInByte / 10;
    // A report passes when more than a tenth of the file has come since the last one, or when the
    // quiet period is over. For 1000 bytes with 300 reported, 401 passes at once, while 400 must
    // wait for the timer. The timer starts out expired, so the first progress above zero passes.
    if (bytesDone == 0 || !(leapt || m_quietPeriod.hasExpired()))
        return;
    m_quietPeriod.setRemainingTime(progressInterval);
    m_bytesReported = bytesDone;
    report(Status::Running, NearFieldStatus::Progress);
}

void ChannelReporter::ended(const Ending& ending)
{
    switch (ending.outcome) {
    case Outcome::Finished:
        // The last progress may have been held back, so the full size is set here.
        m_status.outputFileSizeInByte = m_status.inputFileSizeInByte;
        return report(Status::Finished, NearFieldStatus::Finished);
    case Outcome::Paused:
        return report(Status::Paused, NearFieldStatus::Paused);
    case Outcome::Cancelled:
        return report(Status::Cancelled, NearFieldStatus::Cancelled);
    case Outcome::Abandoned:
        return;
    case Outcome::Unreachable:
    case Outcome::Expired:
    case Outcome::StoreFull:
    case Outcome::Failed:
    case Outcome::Unreadable:
    case Outcome::Changed:
        return failed(ending);
    }
}

void ChannelReporter::setOutputPath(const QString& path)
{
    m_status.outputFilePath = path;
}

void ChannelReporter::failed(const Ending& ending)
{
    logWarning(QString("Task %1 failed on channel \"%2\": %3")
                   .arg(QString::number(m_status.taskId), m_status.channel, ending.reason));
    m_status.errorMessage = ending.reason;
    m_status.errorCode = errorCodeOf(ending.outcome, m_status.isSender);
    // A full store has no error code of its own in errorCodeOf and shows as general there; the
    // detail code is what tells it apart.
    m_status.detailErrorCode =
        ending.outcome == Outcome::StoreFull ? CloudError::spaceFull : m_status.errorCode;
    report(Status::Failed, NearFieldStatus::Failed);
}

void ChannelReporter::report(Status status, NearFieldStatus detail)
{
    m_status.transferStatus = status;
    m_status.detailTranslateStatus = qint32(detail);
    m_status.time = QDateTime::currentMSecsSinceEpoch();
    m_sink(m_status.toQString());
}

} // namespace Bus
