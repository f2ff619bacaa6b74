#include "host/bus/transfer/task_service.h"

#include "host/bus/core.h"
#include "host/bus/transfer/file_store.h"
#include "host/bus/transfer/incoming_link.h"
#include "records/near_field.h"

#include <QDateTime>

namespace Bus {

using namespace SoftBus::Protocol;

namespace {

// Well within the age limit of the temporary space, so that no upload goes on from chunks that are
// about to expire.
constexpr std::chrono::seconds resumeLimit = std::chrono::days(3);

} // namespace

void TaskService::onStop(const Request& request)
{
    // The one request stands for both: a running task is paused, and the module asks again for one
    // that does not run only when it deletes the message. A task that has been stopped runs no
    // more, though it may not have wound up yet; what it leaves goes once it has.
    const qint64 taskId = request.content().taskId;
    const auto record = m_journal.findTask(taskId);
    const bool isDeleted = record && !m_jobs.isRunning(taskId);
    // The module knows no paused cloud upload.
    const bool isCloud = record && record->uses(OperationType::cloud);
    m_jobs.stop(taskId, isCloud ? Outcome::Cancelled : Outcome::Paused, [=, this] {
        if (isDeleted)
            giveUp(*record);
        request.finish();
    });
}

void TaskService::onStopByOwner(Outcome outcome, const Request& request)
{
    OwnerIdRequest owner;
    if (!owner.loadQString(request.body()))
        return request.fail(Failure::BadRequest);
    const auto record = recordOfOwner(QString::fromStdString(owner.ownerId));
    if (!record)
        return request.fail(Failure::NotFound);
    m_jobs.stop(record->taskId, outcome, [=, this] {
        if (outcome == Outcome::Cancelled)
            giveUp(*record);
        request.finish();
    });
}

void TaskService::onRecover(const Request& request)
{
    const auto record = m_journal.findTask(request.content().taskId);
    if (!record || record->kind == TaskKind::Download)
        return request.fail(Failure::NotFound);
    if (record->kind == TaskKind::Send && !record->hasItsSource())
        return request.fail(Failure::NotFound);
    if (record->kind == TaskKind::Send)
        return startSend(*record, request);
    recall(*record, [request](bool accepted) {
        if (accepted)
            request.finish();
        else
            request.fail(Failure::NotFound);
    });
}

void TaskService::onResumeByOwner(const Request& request)
{
    OwnerIdRequest owner;
    if (!owner.loadQString(request.body()))
        return request.fail(Failure::BadRequest);
    const auto answer = [request](bool success) {
        request.finish(RecoverTaskReply{.success = success}.toQString());
    };
    auto record = recordOfOwner(QString::fromStdString(owner.ownerId));
    if (!record || record->kind == TaskKind::Download)
        return answer(false);
    if (record->kind == TaskKind::Receive)
        return recall(*record, answer);
    // The statuses go out as notices, all of which the module takes for near field.
    if (record->channels != OperationType::nearField || !record->hasItsSource())
        return answer(false);
    record->taskId = m_core.dispatcher().newTaskId();
    startSend(*record, {});
    answer(true);
}

void TaskService::recall(const TaskRecord& record, const std::function<void(bool)>& then)
{
    runErrand([=, this](const StopSignal& stop) {
        then(attempt([&] { recallFile(m_core, record.file, stop); }).isFinished());
    });
}

void TaskService::onRecall(const QString& fileId, const QString& deviceId)
{
    auto record = m_journal.findFile(TaskKind::Send, fileId);
    if (!record || !record->recallable)
        return;
    record->taskId = m_core.dispatcher().newTaskId();
    startSend(*record, {}, deviceId);
}

std::optional<TaskRecord> TaskService::recordOfOwner(const QString& ownerId) const
{
    for (const TaskKind kind : {TaskKind::Send, TaskKind::Receive}) {
        if (auto record = m_journal.findFile(kind, ownerId))
            return record;
    }
    // When it gives up an old receive, the module passes the task's id for the owner's.
    return m_journal.findTask(ownerId.toLongLong());
}

void TaskService::giveUp(const TaskRecord& record)
{
    // The record stays: a send that is tried again must keep its client id.
    if (record.kind == TaskKind::Send)
        m_journal.update(record, [](TaskRecord& saved) { saved.recallable = false; });
    else
        QFile::remove(record.partialPath());

    if (record.uses(OperationType::cloud)) {
        runErrand([this, fileId = record.file.id](const StopSignal&) {
            attempt([&] {
                FileStore(m_core.connection(), FileStore::Kind::Cloud).removeIfIncomplete(fileId);
            });
        });
    }
}

void TaskService::forgetOldTasks()
{
    const qint64 limit = QDateTime::currentSecsSinceEpoch() - resumeLimit.count();
    const auto isOld = [&](const TaskRecord& record) {
        return record.savedAt < limit && !m_jobs.isActive(record.taskId);
    };
    for (const TaskRecord& record : m_journal.select(isOld)) {
        m_journal.remove(record);
        giveUp(record);
    }
}

} // namespace Bus
