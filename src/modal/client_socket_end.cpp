#include "modal/client_socket_end.h"

#include "modal/line_io.h"
#include "modal/log.h"

#include <QLocalSocket>

#include <utility>

MsgHandlerClient::MsgHandlerClient(const QString& serverName, int timeoutMsec,
                                   const Modal::Timing& timing)
    : m_serverName(serverName)
    , m_timeoutMsec(timeoutMsec)
    , m_timing(timing)
{
    Modal::registerMetaTypes();
    m_heartbeatTimer.callOnTimeout(this, &MsgHandlerClient::onHeartBeatTimeout);
    m_windowCheckTimer.callOnTimeout(this, &MsgHandlerClient::checkClientWidgetExist);
}

void MsgHandlerClient::start()
{
    Modal::log("MsgHandlerClient::start");
    m_socket = new QLocalSocket(this);
    connect(m_socket, &QLocalSocket::connected, this, &MsgHandlerClient::onSockectReadyRead);
    connect(m_socket, &QLocalSocket::connected, this, &MsgHandlerClient::onSocketConnected);
    connect(m_socket, &QLocalSocket::readyRead, this, &MsgHandlerClient::onSockectReadyRead);

    m_connectServerRemainTimes =
        static_cast<int>(m_timeoutMsec / m_timing.connectAttempt.count()) + 1;
    Modal::log(QString("MsgHandlerClient::start timeoutMsec:%1, calc connect times %2")
                   .arg(m_timeoutMsec)
                   .arg(m_connectServerRemainTimes));
    connectToServer();
}

void MsgHandlerClient::finish()
{
    Modal::log("MsgHandlerClient::finish");
    if (std::exchange(m_finishDone, true))
        return;
    m_heartbeatTimer.stop();
    m_windowCheckTimer.stop();
    QLocalSocket* socket = std::exchange(m_socket, nullptr);
    if (!socket)
        return;
    socket->disconnectFromServer();
    if (socket->state() != QLocalSocket::UnconnectedState)
        socket->waitForDisconnected(m_timeoutMsec);
    socket->deleteLater();
}

void MsgHandlerClient::onSendMsgMap(const QMap<QString, QString>& map)
{
    if (!m_finished)
        write(Modal::serializeMsgMap(map));
}

void MsgHandlerClient::onWIdChanged(WId wid)
{
    m_dialogWId = wid;
}

void MsgHandlerClient::onMsgThreadNeedAutoExit()
{
    if (std::exchange(m_finished, true))
        return;
    Modal::log("MsgHandlerClient::onMsgThreadNeedAutoExitt");
    finishAndDelete();
}

void MsgHandlerClient::onNotifyServerToCloseAndExitMsgThread(const QString& result)
{
    Modal::log(QString("MsgHandlerClient::onNotifyServerToCloseAndExitMsgThread connectsucc:%1 "
                       "connectServerRemainTimes:%2 result:%3")
                   .arg(QString::number(m_bConnectSuccess),
                        QString::number(m_connectServerRemainTimes), result));
    m_result = result;
    if (m_bConnectSuccess)
        notifyServerToCloseAndExitMsgThread();
    else if (m_connectServerRemainTimes > 0)
        m_bExitAfterConnected = true;
}

void MsgHandlerClient::onReconnectToServer()
{
    connectToServer();
}

void MsgHandlerClient::onSocketConnected()
{
    if (m_finished)
        return;
    Modal::log(
        QString("MsgHandlerClient:onSocketConnected bExitAfterConnected:%1 bConnectSuccess:%2")
            .arg(m_bExitAfterConnected)
            .arg(m_bConnectSuccess));
    if (m_bExitAfterConnected) {
        // Until the success is recorded, we are inside the connection attempt: let it end first.
        if (m_bConnectSuccess)
            notifyServerToCloseAndExitMsgThread();
        else
            QTimer::singleShot(0, this, &MsgHandlerClient::onNextLoopContinueClose);
        return;
    }

    Modal::MsgMap init = Modal::makeMsgMap(Modal::CONN_INIT, m_dialogWId);
    init.insert(Modal::Key::wid, Modal::widText(m_dialogWId)); // also when it is 0
    onSendMsgMap(init);
    sendHeartBeatMsg();
    m_windowCheckTimer.start(m_timing.windowCheck);
}

void MsgHandlerClient::onSockectReadyRead()
{
    if (m_finished || !m_socket)
        return;
    for (const QByteArray& line : Modal::readLines(*m_socket)) {
        const QString text = Modal::decodeLine(line);
        if (Modal::isHeartbeat(text)) {
            m_heartbeatTimer.stop();
            QTimer::singleShot(m_timing.heartbeatPause, this, &MsgHandlerClient::sendHeartBeatMsg);
        } else if (!text.isEmpty()) {
            emit messageReadSig(text);
        }
    }
}

void MsgHandlerClient::onHeartBeatTimeout()
{
    if (m_finished)
        return;
    Modal::log("MsgHandlerClient:heartBeatTimeout");
    giveUp();
}

void MsgHandlerClient::onNextLoopContinueClose()
{
    Modal::log("MsgHandlerClient:onNextLoopContinueClose");
    notifyServerToCloseAndExitMsgThread();
}

void MsgHandlerClient::sendHeartBeatMsg()
{
    if (m_finished)
        return;
    write(makeHeartBeatMsg());
    m_heartbeatTimer.start(m_timing.heartbeatAnswer);
}

void MsgHandlerClient::connectToServer()
{
    if (m_finished || !m_socket)
        return;
    const auto logAttempt = [this](const QString& state) {
        Modal::log(QString("MsgHandlerClient::connectToServer connectToServer %1 %2")
                       .arg(m_serverName, state));
    };
    logAttempt(QString("in %1").arg(m_connectServerRemainTimes--));

    m_socket->connectToServer(m_serverName);
    if (m_socket->waitForConnected(static_cast<int>(m_timing.connectAttempt.count()))) {
        logAttempt("success");
        m_bConnectSuccess = true;
    } else if (!scheduleRetry()) {
        giveUp();
        return;
    }
    logAttempt(QString("in %1 end").arg(m_connectServerRemainTimes));
}

/// After a failed attempt; false when there will be no other.
bool MsgHandlerClient::scheduleRetry()
{
    const QLocalSocket::LocalSocketError error = m_socket->error();
    Modal::log(QString("MsgHandlerClient::start connectToServer connectToServer %1 error:%2")
                   .arg(m_serverName, QString::number(error)));
    if (error == QLocalSocket::PeerClosedError || error == QLocalSocket::SocketTimeoutError)
        return false;
    if (m_connectServerRemainTimes <= 0) {
        Modal::log(QString("MsgHandlerClient::connectToServer connectToServer %1 failed")
                       .arg(m_serverName));
        return false;
    }
    QTimer::singleShot(m_timing.connectAttempt, this, &MsgHandlerClient::onReconnectToServer);
    return true;
}

void MsgHandlerClient::notifyServerToCloseAndExitMsgThread()
{
    if (std::exchange(m_finished, true))
        return;
    Modal::log("MsgHandlerClient::notifyServerToCloseAndExitMsgThread");
    Modal::MsgMap closed = Modal::makeMsgMap(Modal::WIN_CLOSED, m_dialogWId);
    closed.insert(Modal::Key::result, m_result); // also when it is empty
    write(Modal::serializeMsgMap(closed), m_timing.lastWrite);
    finishAndDelete();
}

QString MsgHandlerClient::makeHeartBeatMsg()
{
    return Modal::heartbeat(m_heartbeatCounter++);
}

void MsgHandlerClient::write(const QString& text, std::chrono::milliseconds wait)
{
    if (m_socket)
        Modal::writeLine(*m_socket, text, wait);
}

void MsgHandlerClient::giveUp()
{
    m_finished = true;
    emit timeoutNeedExitClient();
    finishAndDelete();
}

void MsgHandlerClient::finishAndDelete()
{
    finish();
    deleteLater();
}
