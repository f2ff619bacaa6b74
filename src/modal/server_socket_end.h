#pragma once

#include "modal/protocol.h"
#include "modal/timing.h"

#include <QPointer>
#include <QTimer>

class QLocalServer;
class QLocalSocket;

/// The socket end of the host's process: accepts the clients, answers their heartbeats and drops
/// the silent ones. Lives on its message thread and deletes itself when it has finished.
class MsgHandlerServer : public QObject
{
    Q_OBJECT

public:
    /// The first client has `timeoutMsec` to connect.
    MsgHandlerServer(const QString& serverName, int timeoutMsec, const Modal::Timing& timing = {});

signals:
    /// For KWindowCommunicatorServer::handleMsg.
    void messageReadSig(const QString& text);
    /// For KWindowCommunicatorServer::onTimeoutExitServer.
    void timeoutNeedExitServer();
    /// For KWindowCommunicatorServer::onCheckModalWidgetExist.
    void checkModalWidgetExist();
    /// For KWindowCommunicatorServer::onClientConnected.
    void clientConnected();

public slots:
    void start();
    void finish();
    void onSendMsgMap(const QMap<QString, QString>& map);
    void onServerWIdChange(WId wid);
    void onMsgThreadNeedAutoExit();
    void onNotifyClientToCloseAndExitMsgThread();

private slots:
    void onCheckFirstClientConnect();
    void onNewConnection();
    void onSockectReadyRead();
    void onHeartBeatTimeout();
    void sendHeartBeatMsg(qlonglong descriptor, const QString& request);

private:
    bool isLost(const QLocalSocket& socket) const;
    void writeToAll(const Modal::MsgMap& map, std::chrono::milliseconds wait = {});
    void giveUp();
    void finishAndDelete();

    const QString m_serverName;
    const int m_timeoutMsec;
    const Modal::Timing m_timing;

    QPointer<QLocalServer> m_server;
    QList<QPointer<QLocalSocket>> m_sockets;
    QTimer m_firstClientTimer{this};
    QTimer m_heartbeatTimer{this};
    QTimer m_windowCheckTimer{this};
    WId m_placeholderWId = 0;
    bool m_firstConnected = false;
    bool m_finished = false;
    bool m_finishDone = false;
};
