#pragma once

#include "modal/protocol.h"
#include "modal/timing.h"

#include <QPointer>
#include <QTimer>

class QLocalSocket;

/// The socket end of the dialog's process: connects, registers the dialog and sends heartbeats.
/// Lives on its message thread and deletes itself when it has finished.
class MsgHandlerClient : public QObject
{
    Q_OBJECT

public:
    /// `timeoutMsec` is the time allowed for connecting, and again for disconnecting.
    MsgHandlerClient(const QString& serverName, int timeoutMsec, const Modal::Timing& timing = {});

signals:
    /// For KWindowCommunicatorClient::handleMsg.
    void messageReadSig(const QString& text);
    /// For KWindowCommunicatorClient::onTimeoutExitClient.
    void timeoutNeedExitClient();
    /// For KWindowCommunicatorClient::onCheckClientWidgetExist.
    void checkClientWidgetExist();

public slots:
    void start();
    void finish();
    void onSendMsgMap(const QMap<QString, QString>& map);
    void onWIdChanged(WId wid);
    void onMsgThreadNeedAutoExit();

    /// While the end is still trying to connect, the result is kept until it succeeds.
    void onNotifyServerToCloseAndExitMsgThread(const QString& result);

private slots:
    void onReconnectToServer();
    void onSocketConnected();
    void onSockectReadyRead();
    void onHeartBeatTimeout();
    void onNextLoopContinueClose();
    void sendHeartBeatMsg();

private:
    void connectToServer();
    bool scheduleRetry();
    void notifyServerToCloseAndExitMsgThread();
    QString makeHeartBeatMsg();
    void write(const QString& text, std::chrono::milliseconds wait = {});
    void giveUp();
    void finishAndDelete();

    const QString m_serverName;
    const int m_timeoutMsec;
    const Modal::Timing m_timing;

    QPointer<QLocalSocket> m_socket;
    QTimer m_heartbeatTimer{this};
    QTimer m_windowCheckTimer{this};
    QString m_result;
    WId m_dialogWId = 0;
    uint m_heartbeatCounter = 0;
    int m_connectServerRemainTimes = 0;
    bool m_bConnectSuccess = false;
    bool m_bExitAfterConnected = false;
    bool m_finished = false;
    bool m_finishDone = false;
};
