/*
 * Turns the module's file requests and incoming near-field connections into jobs. The constructor
 * routes each operation to a handler, which parses the request and hands the blocking work to
 * m_jobs. The journal keeps the record of a send, so that a retry, or a message sent later for the
 * same task, can find it. Listening for other devices begins once a receiver is registered and the
 * local address is known, in whichever order these come. Job closures hold their data by value,
 * because they run after the handler has returned.
 */
#include "host/bus/transfer/task_service.h"

#include "host/bus/core.h"
#include "host/bus/device_directory.h"
#include "host/bus/log.h"
#include "host/bus/message_service.h"
#include "host/bus/transfer/download_task.h"
#include "host/bus/transfer/file_names.h"
#include "host/bus/transfer/incoming_link.h"
#include "host/bus/transfer/near_field.h"
#include "host/bus/transfer/send_task.h"
#include "records/message_requests.h"
#include "records/operations.h"
#include "records/task_extra.h"

#include <QTimer>

#include <unistd.h>

namespace Bus {

using namespace SoftBus::Protocol;

namespace {

// An empty msgId matches nothing, or else unrelated sends without one would pass for retries. The
// earlier stamp does the comparing because it is the one that may lack a change time, and fits
// makes allowance for that on its own side alone.
bool isRetryOf(const TaskRecord& record, const TaskRecord& earlier)
{
    return earlier.kind == TaskKind::Send && !earlier.msgId.isEmpty()
           && earlier.msgId == record.msgId && earlier.path == record.path
           && earlier.stamp().fits(record.stamp()) && earlier.channels == record.channels;
}

/// A send that names one device goes to that device alone; one that names none, to all in reach.
QString onlyRecipientOf(const DeviceInfoList& devices)
{
    return devices.devices.size() == 1 ? devices.devices.first().identifyInfo.deviceId : QString();
}

} // namespace

TaskService::TaskService(Core& core)
    : m_core(core)
    , m_journal(core.settings().stateDir + "/transfers")
    , m_listener(new NearFieldListener(std::bind_front(&TaskService::onConnection, this), this))
{
    Dispatcher& dispatcher = core.dispatcher();
    dispatcher.route(Operations::RegisterReceiveInfo, this, &TaskService::onRegister);
    dispatcher.route(Operations::SendMsgByTaskId, this, &TaskService::onSendMessage);
    dispatcher.route(Operations::SendFile, this, &TaskService::onSendFile);
    dispatcher.route(Operations::DownloadFile, this, &TaskService::onDownload);
    dispatcher.route(Operations::StopTask, this, &TaskService::onStop);
    dispatcher.route(Operations::RecoverTask, this, &TaskService::onRecover);
    // Recovering and resuming by owner are the same thing here and share a handler. Pausing and
    // cancelling share one too, with the outcome bound as its first argument.
    dispatcher.route(Operations::RecoverByOwnerId, this, &TaskService::onResumeByOwner);
    dispatcher.route(Operations::ResumeByOwnerId, this, &TaskService::onResumeByOwner);
    dispatcher.route(Operations::PauseByOwnerId, this,
                     std::bind_front(&TaskService::onStopByOwner, this, Outcome::Paused));
    dispatcher.route(Operations::CancelByOwnerId, this,
                     std::bind_front(&TaskService::onStopByOwner, this, Outcome::Cancelled));
    connect(&core.devices(), &DeviceDirectory::joined, this, &TaskService::onJoined);
}

void TaskService::start()
{
    // The journal is loaded before the timer that will clear old tasks from it is set up.
    m_journal.load();
    auto* housekeeping = new QTimer(this);
    connect(housekeeping, &QTimer::timeout, this, &TaskService::forgetOldTasks);
    housekeeping->start(std::chrono::hours(1));
}

void TaskService::runErrand(std::function<void(const StopSignal&)> work, const QString& topic)
{
    // Errands get a task id of their own, and the lane that a job has when none is named.
    m_jobs.start(
        {.taskId = m_core.dispatcher().newTaskId(), .topic = topic, .work = std::move(work)});
}

void TaskService::onRegister(const Request& request)
{
    request.finish();
    m_hasReceiver = true;
    listen();
}

void TaskService::onJoined(const QString& localAddress)
{
    // Kept even while no receiver is registered, since onRegister calls listen again and needs it
    // then.
    m_localAddress = localAddress;
    listen();
    forgetOldTasks();
}

void TaskService::listen()
{
    // Without a module that lists it, a file would arrive unseen.
    if (!m_hasReceiver || !m_core.settings().nearField || m_localAddress.isEmpty())
        return;
    if (!m_listener->listenOn(QHostAddress(m_localAddress)))
        return logWarning("Cannot take near-field connections: " + m_listener->errorString());
    // Comes after listenOn has succeeded, because the port is read from the running listener.
    m_core.devices().setNearFieldAddress(m_localAddress, m_listener->serverPort());
}

void TaskService::onConnection(qintptr descriptor)
{
    if (!m_jobs.hasRoomIn(JobRunner::Lane::Receiving)) {
        // A refused connection gets no job that could take over its descriptor, so it is closed
        // here; otherwise it would stay open.
        close(int(descriptor));
        return;
    }
    const auto postRecall = [this](const QString& fileId, const QString& deviceId) {
        // The job calls this from its worker thread. invokeMethod brings the recall over to the
        // thread of this object, where the other handlers run, and the ids are copied because the
        // call may happen after the worker has moved on.
        QMetaObject::invokeMethod(this, [=, this] { onRecall(fileId, deviceId); });
    };
    const qint64 taskId = m_core.dispatcher().newTaskId();
    m_jobs.start({.taskId = taskId,
                  .lane = JobRunner::Lane::Receiving,
                  .work = [=, this](const StopSignal& stop) {
                      IncomingLink(m_core, m_journal, taskId, stop).serve(descriptor, postRecall);
                  }});
}

void TaskService::onSendFile(const Request& request)
{
    SendTaskRequest send;
    if (!send.loadQString(request.body()))
        return request.fail(Failure::BadRequest);

    const TaskExtra::Values extras = TaskExtra::read(send.extraJson);
    // Taken when the request arrives, and compared again when the task opens the file, so a change
    // made while the job waits is noticed. A missing file has the size -1 and is not refused here;
    // SourceFile throws for it once the task runs.
    const FileStamp stamp = FileStamp::of(send.inputPath);
    TaskRecord record{.kind = TaskKind::Send,
                      .taskId = request.taskId(),
                      .file = {.id = newFileId(),
                               .name = QFileInfo(send.inputPath).fileName(),
                               .size = stamp.size,
                               .clientId = MessageService::newClientId(),
                               .senderId = m_core.settings().deviceId,
                               .recipientId = onlyRecipientOf(send.devices),
                               .action = send.action,
                               .content = send.content},
                      .path = send.inputPath,
                      .msgId = extras[TaskExtra::msgId],
                      .channels = send.operationTypes,
                      .modified = stamp.modified,
                      .changed = stamp.changed,
                      .cloudDir = extras[TaskExtra::cloudDir]};
    // The mask holds all three channels, so one of them is enough. A task with none would have
    // nowhere to send the file.
    if (!record.uses(OperationType::nearField | OperationType::tempSpace | OperationType::cloud))
        return request.fail(Failure::BadRequest);

    // The module sends a message again as a new task. Under the ids of the earlier one, the far
    // side finds what it already has.
    const auto earlier = m_journal.select(std::bind_front(isRetryOf, record));
    if (!earlier.isEmpty())
        record.file = earlier.first().file;
    startSend(record, request);
}

void TaskService::startSend(TaskRecord record, const Request& request, const QString& onlyDeviceId)
{
    // The flag belongs to the attempt before; sendToPeers sets it again if this one leaves devices
    // without the file. The record is saved before the job starts, so that this update has a
    // record to change.
    record.recallable = false;
    m_journal.save(record);

    // While the request is open, the status goes out as answers to it; a send started without one
    // reports through notices under its task id.
    const SendTask task(m_core, m_journal, record,
                        request.isOpen() ? statusAnswers(request)
                                         : statusNotices(m_core, record.taskId));
    // Done before the job is queued, since it may wait long for a free place in its lane.
    task.announce();
    // The recipient stays in the journal, so that a resumed send keeps to it.
    const QString recipient = onlyDeviceId.isEmpty() ? record.file.recipientId : onlyDeviceId;
    // The captures are copies, all but this, so the task, the record and the request outlive the
    // call.
    const auto work = [=, this](const StopSignal& stop) {
        // Peers are looked up when the job runs, not when it is queued, so the addresses are those
        // known at that time.
        QList<Peer> peers;
        if (!recipient.isEmpty())
            peers = {nearFieldPeer(m_core, recipient)};
        else if (record.uses(OperationType::nearField))
            peers = nearFieldPeers(m_core);
        task.run(peers, stop);
        // The request stays open through the whole run, because the status answers need it.
        request.finish();
    };
    m_jobs.start({record.taskId, JobRunner::Lane::Sending, record.msgId, work});
}

void TaskService::onSendMessage(const Request& request)
{
    SendMsgByTaskIdRequest send;
    if (!send.loadQString(request.body()))
        return request.fail(Failure::BadRequest);
    const auto record = m_journal.findTask(send.taskId);
    const bool isOfSend = record && record->kind == TaskKind::Send;
    // A message for a send carries the clientId that the file's offer carried. A task that is
    // unknown, or is no send, gets a new one.
    m_core.messages().publish(request, send.request.body,
                              isOfSend ? record->file.clientId : MessageService::newClientId());
}

void TaskService::onDownload(const Request& request)
{
    DownloadTaskRequest download;
    if (!download.loadQString(request.body()))
        return request.fail(Failure::BadRequest);

    const DownloadTask task(m_core, m_journal, download, request);
    task.announce();
    // bind_front keeps a copy of the task, so the local one may go out of scope; the stop signal
    // is the argument left for the runner to pass.
    m_jobs.start({.taskId = request.taskId(),
                  .lane = JobRunner::Lane::Downloading,
                  .work = std::bind_front(&DownloadTask::run, task)});
}

} // namespace Bus
