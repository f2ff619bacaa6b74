#pragma once

#include "tests/host/support/bus_device.h"
#include "tests/support/testing.h"

#include <atomic>

namespace Testing {

inline constexpr int mebibyte = 1024 * 1024;

// The numbers of the task protocol are spelled out, so that the records cannot be wrong with them.
enum Channels { NearField = 1, TempSpace = 2, BothChannels = 3, Cloud = 4 };
enum TransferStatus { Failed = -1, Waiting, Paused, Running, Cancelled, Finished };

/// Bytes without a pattern, so that a piece in the wrong place shows.
QByteArray noise(int size);
/// The names in a folder, hidden ones included.
QStringList namesIn(const QString& folder);
/// Writes other bytes over the file where it lies, at its size, and sets its times back, as a
/// copy that keeps times does. Only the inode's change time tells it from the file it was.
void rewriteInPlace(const QString& path);

QString sendBody(const QString& path, int channels, const QString& msgId = "7");
QString downloadBody(const QString& fileId, qint64 size, const QString& path);

/// The statuses of one channel among the answers.
QList<QJsonObject> statusesOf(const Answers& answers, const QString& channel);
/// Waits for the first status of the channel that is an end, of whichever kind.
QJsonObject endOf(const Answers& answers, const QString& channel);
/// The bytes done at the channel's first running status.
qint64 firstOffsetOf(const Answers& answers, const QString& channel);
void waitUntilDone(const Answers& answers);

/// Empties the devices' folders before they start, so that a test begins afresh also when the
/// process has run others before it, as `--gtest_repeat` does.
class FreshDevices : public testing::Test
{
protected:
    explicit FreshDevices(const QStringList& names);
};

/// A request whose task stands still amid the file, at its first progress, until it is let go.
/// The task id is that of a task which the request continues, if any.
class HeldTask
{
public:
    HeldTask(BusDevice& device, Operation operation, const QString& body, qint64 taskId = -1);
    ~HeldTask();

    const Answers& answers() const { return m_state->answers; }
    qint64 taskId() const { return m_taskId; }

    void letGo();
    /// Makes a request that stops a task, lets go once it has been heard, and waits for its answer.
    void letGoAfter(BusDevice& device, Operation operation, const QString& body, qint64 taskId);
    /// Stops the task as the module does.
    void stop(BusDevice& device) { letGoAfter(device, Operations::StopTask, {}, m_taskId); }

private:
    struct State
    {
        Answers answers;
        std::atomic<bool> isHeld = false;
        std::atomic<bool> mayGo = false;
    };

    const std::shared_ptr<State> m_state = std::make_shared<State>();
    qint64 m_taskId = -1;
};

} // namespace Testing
