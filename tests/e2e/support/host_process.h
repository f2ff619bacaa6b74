#pragma once

#include "host/bus/settings.h"

#include <QProcess>

namespace Testing {

/// A real relvane-host with a home of its own, which can be stopped and started again. It is quit
/// when this object goes; a sanitizer report, or an unclean exit then, fails the test.
class HostProcess
{
public:
    /// The options hold for every start.
    HostProcess(const Bus::ServerAddress& server, const QString& name, const QStringList& options);
    ~HostProcess();

    void start(const QStringList& arguments = {});
    /// Starts the program a second time on the same home; returns that one's exit code.
    int startAgain(const QStringList& arguments) const;
    /// Sends SIGTERM and returns the exit code, or -1 for a crash.
    int quit();
    void kill();

    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    qint64 processId() const { return m_process.processId(); }
    const QString& debugAddress() const { return m_debugAddress; }

    /// A path inside the host's home.
    QString path(const QString& relative) const { return m_home + '/' + relative; }

    /// What the host has asked the desktop to open.
    QStringList opened() const;
    /// How many messages its log says the cloud has stored: all of them, or those of one id.
    int storedInCloud(const QString& msgId = {}) const;
    /// The ids of the web engine's processes that run the host's pages.
    QList<qint64> renderProcesses() const;

private:
    /// Ends with the test, however the test ends.
    struct ChildProcess : QProcess
    {
        void setupChildProcess() override;
    };

    void prepare(QProcess& process, const QStringList& arguments) const;
    QString output() const;

    const QString m_home;
    const QString m_debugAddress;
    const QString m_token;
    const QStringList m_options;
    ChildProcess m_process;
};

} // namespace Testing
