#pragma once

#include "modal/client_window_end.h"
#include "modal/server_window_end.h"
#include "modal/timing.h"
#include "modal/waiting_loop.h"

class KModQThread;
class QDialog;

// What a creator of the modal window does, for the tests and for their second process.
namespace Testing {

inline constexpr std::chrono::hours never(1);
inline constexpr int neverMsec = std::chrono::milliseconds(never).count();

/// Quick to notice what has happened, and never out of patience on a busy machine.
inline constexpr Modal::Timing testTiming{.connectAttempt = std::chrono::milliseconds(20),
                                          .heartbeatPause = std::chrono::milliseconds(20),
                                          .heartbeatAnswer = never,
                                          .clientCheck = std::chrono::milliseconds(20),
                                          .clientSilence = never,
                                          .windowCheck = std::chrono::milliseconds(50)};

/// Runs a socket end on a message thread, which ends when the socket end is gone.
class MessageThread
{
public:
    MessageThread() = default;
    ~MessageThread();
    Q_DISABLE_COPY_MOVE(MessageThread)

    void start(QObject* socketEnd);
    bool isFinished() const;

private:
    KModQThread* m_thread = nullptr;
};

/// The two ends of the host's process, started, and the loop that may wait for their result.
struct ServerEnds
{
    ServerEnds(const QString& serverName, KWindowCommunicatorServer::Options options);
    ~ServerEnds();

    bool isFinished() const { return !window && thread.isFinished(); }

    MessageThread thread;
    QPointer<KWindowCommunicatorServer> window;
    std::unique_ptr<KModalWindowEventLoop> loop;
};

/// The two ends of the dialog's process, started.
struct ClientEnds
{
    ClientEnds(const QString& serverName, QDialog* dialog, bool follow,
               KWindowCommunicatorClient::ResultSource resultSource);
    ~ClientEnds();

    bool isFinished() const { return !window && thread.isFinished(); }

    MessageThread thread;
    QPointer<KWindowCommunicatorClient> window;
};

} // namespace Testing
