#pragma once

#include "host/bus/transfer/outcome.h"

#include <QObject>

#include <list>
#include <thread>
#include <vector>

namespace Bus {

/// Runs each blocking job on a thread of its own, a few of a kind at a time and in the order they
/// came. It is used from the thread that it lives on.
class JobRunner : public QObject
{
public:
    /// Jobs wait only for others of their lane.
    enum class Lane { Sending, Downloading, Receiving, Errands };

    struct Job
    {
        qint64 taskId = 0;
        Lane lane = Lane::Errands;
        /// A job abandons earlier ones with the same topic, if it has one, and starts after them.
        QString topic;
        /// Runs even if the job is stopped while it waits, so that it can report its end.
        std::function<void(const StopSignal& stop)> work;
    };

    using QObject::QObject;
    /// Abandons every job and waits for those that run.
    ~JobRunner() override;

    void start(Job job);
    /// `then` runs on this thread once the job has ended; at once when there is no such job.
    void stop(qint64 taskId, Outcome outcome, std::function<void()> then);

    bool isActive(qint64 taskId) const;
    /// False once the job has been asked to stop, even while it is still winding up.
    bool isRunning(qint64 taskId) const;
    bool hasRoomIn(Lane lane) const;

private:
    struct Entry
    {
        Job job;
        StopSignal stop;
        bool isStopping = false; ///< Asked to by stop(), not abandoned.
        std::vector<std::function<void()>> followUps;
        std::jthread thread;
    };
    using Position = std::list<Entry>::iterator;

    bool mayLaunch(Position entry);
    void launchWaiting();
    void retire(Position entry);

    std::list<Entry> m_entries;
};

} // namespace Bus
