/*
 * Keeps jobs in one list and gives each a thread once its lane has room and no earlier entry
 * shares its topic. start() and stop() change the list, then call launchWaiting(). A finished job
 * posts retire() to the object's thread, which erases the entry, runs its follow-ups and launches
 * again, so the list needs no lock.
 */
#include "host/bus/transfer/job_runner.h"

#include <algorithm>

namespace Bus {

namespace {

int widthOf(JobRunner::Lane lane)
{
    // Every other device may be sending as many files as it can.
    return lane == JobRunner::Lane::Receiving ? 32 : 3;
}

bool shareTopic(const JobRunner::Job& one, const JobRunner::Job& other)
{
    return !one.topic.isEmpty() && one.topic == other.topic;
}

/// A resumed task keeps its id, so an abandoned run of it may still be in the list.
template<typename Entries>
auto* newestOf(Entries& entries, qint64 taskId)
{
    const auto newest = std::find_if(entries.rbegin(), entries.rend(),
                                     [&](const auto& entry) { return entry.job.taskId == taskId; });
    return newest == entries.rend() ? nullptr : &*newest;
}

} // namespace

JobRunner::~JobRunner()
{
    for (Entry& entry : m_entries)
        entry.stop.raise(Outcome::Abandoned);
    // Each entry's thread is its last member and so is destroyed, and joined, first: the job and
    // stop signal outlive the work using them.
    m_entries.clear();
}

void JobRunner::start(Job job)
{
    for (Entry& entry : m_entries) {
        if (shareTopic(entry.job, job))
            entry.stop.raise(Outcome::Abandoned);
    }
    m_entries.emplace_back().job = std::move(job);
    launchWaiting();
}

void JobRunner::stop(qint64 taskId, Outcome outcome, std::function<void()> then)
{
    auto* const newest = newestOf(m_entries, taskId);
    if (!newest)
        return then();
    newest->stop.raise(outcome);
    newest->isStopping = true;
    newest->followUps.push_back(std::move(then));
    launchWaiting();
}

bool JobRunner::isActive(qint64 taskId) const
{
    return std::ranges::any_of(m_entries,
                               [&](const Entry& entry) { return entry.job.taskId == taskId; });
}

bool JobRunner::isRunning(qint64 taskId) const
{
    const auto* const newest = newestOf(m_entries, taskId);
    return newest && !newest->isStopping;
}

bool JobRunner::hasRoomIn(Lane lane) const
{
    const auto running = std::ranges::count_if(m_entries, [&](const Entry& entry) {
        return entry.job.lane == lane && entry.thread.joinable();
    });
    return running < widthOf(lane);
}

bool JobRunner::mayLaunch(Position entry)
{
    // Joinable means launched, and holds until retire(). A stopped job ignores the lane's limit:
    // with three Sending jobs running, a stopped fourth still starts, unless its topic holds it
    // back.
    if (entry->thread.joinable() || !(entry->stop.isRaised() || hasRoomIn(entry->job.lane)))
        return false;
    return std::none_of(m_entries.begin(), entry,
                        [&](const Entry& earlier) { return shareTopic(earlier.job, entry->job); });
}

void JobRunner::launchWaiting()
{
    for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
        if (!mayLaunch(entry))
            continue;
        entry->thread = std::jthread([this, entry] {
            entry->job.work(entry->stop);
            // Queued, because erasing the entry joins this thread, and a thread cannot join
            // itself.
            QMetaObject::invokeMethod(
                this, [this, entry] { retire(entry); }, Qt::QueuedConnection);
        });
    }
}

void JobRunner::retire(Position entry)
{
    // Taken out before the entry is erased and run afterwards, so a follow-up no longer finds this
    // run in the list.
    const auto followUps = std::move(entry->followUps);
    m_entries.erase(entry);
    for (const auto& followUp : followUps)
        followUp();
    launchWaiting();
}

} // namespace Bus
