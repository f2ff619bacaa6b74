#pragma once

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

class KWindowCommunicatorServer;

/// Waits on the GUI thread for the result of the other process's dialog. Owned by its creator.
class KModalWindowEventLoop : public QEventLoop
{
    Q_OBJECT

public:
    explicit KModalWindowEventLoop(KWindowCommunicatorServer* server);

    /// Runs until the result is there. Gives up at a check that finds the server gone, or still
    /// without a client: so the interval is also the time that the client has to connect.
    void wait(std::chrono::milliseconds checkInterval);

    const QString& result() const { return m_result; }
    bool isTimedOut() const { return m_timedOut; }

signals:
    /// For KWindowCommunicatorServer::onEventLoopTimeoutExitServer.
    void eventLoopTimeoutExitServer();

public slots:
    void exitLoop(const QString& result);
    void onCheckTimeout();
    void onDelayExit();

private:
    const QPointer<KWindowCommunicatorServer> m_server;
    QTimer m_checkTimer;
    QString m_result;
    bool m_exited = false;
    bool m_timedOut = false;
};
