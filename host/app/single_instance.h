#pragma once

#include "host/app/launch_request.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLockFile>

namespace Host {

class Home;

/// Sees to it that one host at a time runs on a home; GUI thread.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const Home& home);

    /// True when this process now has the home, false when a running host has taken the request.
    /// Throws a StartError when neither comes about.
    bool claimOrHandOver(const LaunchRequest& request);

    /// From now on a second start is turned away, and takes over the home once this host has gone.
    void refuse();

signals:
    void requested(const Host::LaunchRequest& request);

private:
    void listen();
    bool handOver(const LaunchRequest& request, const QDeadlineTimer& deadline) const;
    void read(QLocalSocket* caller);
    void takeOn(QLocalSocket* caller, const LaunchRequest& request);

    const QString m_socketPath;
    QLockFile m_lock;
    QLocalServer m_server;
    bool m_refusing = false;
};

} // namespace Host
