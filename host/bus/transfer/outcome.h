#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <stdexcept>

namespace Bus {

/// How a file's journey over one channel ended.
enum class Outcome {
    Finished,
    Paused,    ///< What has arrived is kept, so that the transfer can go on from there.
    Cancelled, ///< What has arrived is thrown away.
    Abandoned, ///< Nobody waits for it any more: the host quits, or a new attempt takes over.
    Unreachable,
    Expired, ///< The server does not hold the file, or not all of it.
    StoreFull,
    Failed,
    // Failed, for a reason that the sender's user can mend.
    Unreadable, ///< The file to send could not be read.
    Changed,    ///< The file to send changed while it was being sent.
};

/// Ends a transfer before it has finished.
class Interruption : public std::runtime_error
{
public:
    Interruption(Outcome outcome, const QString& reason)
        : std::runtime_error(reason.toStdString())
        , m_outcome(outcome)
    {
    }

    Outcome outcome() const { return m_outcome; }

private:
    Outcome m_outcome;
};

struct Ending
{
    Outcome outcome = Outcome::Finished;
    QString reason; ///< Empty when the transfer has finished.

    bool isFinished() const { return outcome == Outcome::Finished; }
};

/// Runs the work and tells how it ended, whether it threw an Interruption or a Nats::Error.
Ending attempt(const std::function<void()>& work);

/// Asks the threads of a transfer to stop. They look at it between any two pieces of work.
class StopSignal
{
public:
    /// How long a thread may block without looking.
    static constexpr int pollMs = 50;

    void raise(Outcome outcome) { m_outcome = outcome; }
    bool isRaised() const { return m_outcome != Outcome::Finished; }

    void throwIfRaised() const
    {
        if (isRaised())
            throw Interruption(m_outcome, "stopped on this device");
    }

private:
    std::atomic<Outcome> m_outcome = Outcome::Finished;
};

/// Learns how many of a file's bytes have been moved so far.
using Progress = std::function<void(qint64 bytesDone)>;

} // namespace Bus
