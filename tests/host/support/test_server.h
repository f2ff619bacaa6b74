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

/// A certificate for the host name that signs itself, in the test's folder; its key is beside it,
/// with ".key" added to its name.
QString makeCertificate(const QString& name);

/// What makes a TestServer speak TLS alone, with the certificate.
QString tlsConfig(const QString& certificate);

/// The server's address under the name "localhost", over TLS.
Bus::ServerAddress overTls(const TestServer& server);

} // namespace Testing
