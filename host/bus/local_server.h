#pragma once

#include "host/bus/settings.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

#include <sys/types.h>

namespace Bus {

/// One host's share in the nats-server on loopback that serves the hosts which name no other.
///
/// The first host that needs the server starts it and the last one to leave stops it. They agree
/// through file locks, which a host that is killed gives up too. One thread at a time.
class LocalServer
{
public:
    /// Says in a line for the user what is wrong.
    class Error : public std::runtime_error
    {
    public:
        explicit Error(const QString& advice)
            : std::runtime_error(advice.toStdString())
        {
        }
    };

    explicit LocalServer(const QString& folder);
    ~LocalServer();
    Q_DISABLE_COPY_MOVE(LocalServer)

    /// Starts the server unless it runs. Blocks, and throws an Error.
    ServerAddress ensureRunning();

    /// Empty when nats-server is not installed.
    static QString program();

    /// The address that the server with this process id has noted in the folder; empty until it
    /// listens.
    static QString announcedUrl(const QDir& folder, qint64 pid);

private:
    bool isRunning();
    pid_t serverPid() const;
    QString token() const;
    void launch();
    void stop();

    const QDir m_folder;
    QFile m_share;
    pid_t m_child = 0;
};

} // namespace Bus
