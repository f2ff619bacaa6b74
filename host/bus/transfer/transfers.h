#pragma once

#include <QThread>

#include <functional>

namespace Bus {

class Core;
class StopSignal;
class TaskService;

/// The file side of the soft bus: it serves the task protocol from a thread of its own, and does
/// the host's errands in the temporary space and the cloud. Any thread may call it.
class Transfers
{
public:
    /// Runs on a worker thread. The problem is empty on success, the path on failure.
    using Done = std::function<void(const QString& path, const QString& problem)>;

    explicit Transfers(Core& core);
    /// Breaks off what is running, in a way that lets it go on after the next start.
    ~Transfers();
    Q_DISABLE_COPY_MOVE(Transfers)

    /// Makes a small picture of a file of the temporary space.
    void makeThumbnail(const QString& fileId, int maxEdge, Done done);
    /// Removes every file from the temporary space, for all of the user's devices.
    void cleanTempSpace(Done done);

    /// Makes the user's place in the cloud. The path is the local folder for copies from there.
    void createCloudFolder(Done done);
    /// Copies a cloud file into that local folder. Asked again while it is at it, as by a
    /// double click, it goes on and answers only the later call.
    void fetchCloudFile(const QString& fileId, Done done);

private:
    void runErrand(std::function<QString(const StopSignal& stop)> work, Done done,
                   const QString& topic = {});

    Core& m_core;
    QThread m_thread;
    TaskService* const m_service; ///< Deleted on its thread when that ends.
};

} // namespace Bus
