#pragma once

#include "host/bus/settings.h"

#include <QProcess>
#include <QTemporaryDir>

namespace Testing {

/// A real nats-server on a free loopback port, with a store of its own.
class TestServer
{
public:
    /// `extraConfig` is added to the server's configuration file.
    explicit TestServer(const QString& extraConfig = {});
    ~TestServer();

    const Bus::ServerAddress& address() const { return m_address; }

    /// Ends the server as a crash would.
    void kill();
    /// Starts it again, on the same port and store.
    void start();
    /// While it is down, deletes all that it has stored.
    void wipe();

private:
    QTemporaryDir m_folder;
    QString m_extraConfig;
    Bus::ServerAddress m_address;
    QProcess m_process;
};

} // namespace Testing
