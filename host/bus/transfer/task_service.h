#pragma once

#include "host/bus/request.h"
#include "host/bus/transfer/channel_reporter.h"
#include "host/bus/transfer/job_runner.h"
#include "host/bus/transfer/journal.h"

namespace Bus {

class NearFieldListener;

/// The far side of the task protocol: it turns requests and near-field connections into jobs.
/// It lives on the transfer thread and leaves everything that waits for the network to the jobs.
class TaskService : public QObject
{
public:
    explicit TaskService(Core& core);

    /// Call it once, on the service's thread, before any request is handled.
    void start();

    /// Runs work that belongs to no task. It takes over from earlier work of the same topic.
    void runErrand(std::function<void(const StopSignal& stop)> work, const QString& topic = {});

private:
    // Starting tasks: task_service.cpp
    void onRegister(const Request& request);
    void onSendFile(const Request& request);
    void onSendMessage(const Request& request);
    void onDownload(const Request& request);
    void onJoined(const QString& localAddress);
    void onConnection(qintptr descriptor);
    void listen();
    /// Without a request to answer, the statuses go out as notices.
    void startSend(TaskRecord record, const Request& request, const QString& onlyDeviceId = {});

    // Stopping and resuming them: task_service_control.cpp
    void onStop(const Request& request);
    void onRecover(const Request& request);
    void onStopByOwner(Outcome outcome, const Request& request);
    void onResumeByOwner(const Request& request);
    void onRecall(const QString& fileId, const QString& deviceId);
    void recall(const TaskRecord& record, const std::function<void(bool accepted)>& then);
    std::optional<TaskRecord> recordOfOwner(const QString& ownerId) const;
    void giveUp(const TaskRecord& record);
    void forgetOldTasks();

    Core& m_core;
    Journal m_journal;
    NearFieldListener* const m_listener;
    QString m_localAddress;
    bool m_hasReceiver = false;
    JobRunner m_jobs{this}; ///< Last, as its jobs use the other members until it has gone.
};

} // namespace Bus
