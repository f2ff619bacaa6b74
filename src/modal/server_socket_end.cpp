#include "modal/server_socket_end.h"

#include "modal/line_io.h"
#include "modal/log.h"

#include <QDateTime>
#include <QLocalServer>
#include <QLocalSocket>

#include <algorithm>
#include <utility>

namespace {

/// When a socket was last heard from, in seconds since 1970.
constexpr char heardProperty[] = "heartbeat";

void markHeard(QLocalSocket& socket)
{
    socket.setProperty(heardProperty, static_cast<uint>(QDateTime::currentSecsSinceEpoch()));
}

} // namespace

MsgHandlerServer::MsgHandlerServer(const QString& serverName, int timeoutMsec,
                                   const Modal::Timing& timing)
    : m_serverName(serverName)
    , m_timeoutMsec(timeoutMsec)
    , m_timing(timing)
{
    Modal::registerMetaTypes();
    m_firstClientTimer.setSingleShot(true);
    m_firstClientTimer.callOnTimeout(this, &MsgHandlerServer::onCheckFirstClientConnect);
    m_heartbeatTimer.callOnTimeout(this, &MsgHandlerServer::onHeartBeatTimeout);
    m_windowCheckTimer.callOnTimeout(this, &MsgHandlerServer::checkModalWidgetExist);
}

void MsgHandlerServer::start()
{
    if (m_finished)
        return;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &MsgHandlerServer::onNewConnection);
    const bool listening = m_server->listen(m_serverName);
    Modal::log(QString("MsgHandlerServer::start listen %1:%2 timeoutMsec:%3")
                   .arg(m_serverName, QString::number(listening), QString::number(m_timeoutMsec)));
    if (listening)
        m_firstClientTimer.start(m_timeoutMsec);
    else
        giveUp();
}

void MsgHandlerServer::finish()
{
    Modal::log("MsgHandlerServer::finish");
    if (std::exchange(m_finishDone, true))
        return;
    m_heartbeatTimer.stop();
    m_windowCheckTimer.stop();
    if (!m_server)
        return;
    m_server->close();
    for (QLocalSocket* socket : std::exchange(m_sockets, {})) {
        if (socket) {
            socket->disconnectFromServer();
            socket->deleteLater();
        }
    }
    m_server->deleteLater();
}

void MsgHandlerServer::onSendMsgMap(const QMap<QString, QString>& map)
{
    if (!m_finished)
        writeToAll(map);
}

void MsgHandlerServer::onServerWIdChange(WId wid)
{
    m_placeholderWId = wid;
}

void MsgHandlerServer::onMsgThreadNeedAutoExit()
{
    if (std::exchange(m_finished, true))
        return;
    Modal::log("MsgHandlerServer::onMsgThreadNeedAutoExit");
    finishAndDelete();
}

void MsgHandlerServer::onNotifyClientToCloseAndExitMsgThread()
{
    if (std::exchange(m_finished, true))
        return;
    Modal::log("MsgHandlerServer::onNotifyClientToCloseAndExitMsgThread");
    writeToAll(Modal::makeMsgMap(Modal::WIN_CLOSED, m_placeholderWId), m_timing.lastWrite);
    finishAndDelete();
}

void MsgHandlerServer::onCheckFirstClientConnect()
{
    if (m_finished)
        return;
    Modal::log(QString("MsgHandlerServer::onCheckFirstClientConnect firstConnected:%1")
                   .arg(m_firstConnected));
    if (!m_firstConnected)
        giveUp();
}

void MsgHandlerServer::onNewConnection()
{
    QLocalSocket* socket = m_server && !m_finished ? m_server->nextPendingConnection() : nullptr;
    if (!socket)
        return;
    connect(socket, &QLocalSocket::readyRead, this, &MsgHandlerServer::onSockectReadyRead);
    markHeard(*socket);
    m_sockets.append(socket);
    if (!std::exchange(m_firstConnected, true)) {
        m_firstClientTimer.stop();
        m_heartbeatTimer.start(m_timing.clientCheck);
        m_windowCheckTimer.start(m_timing.windowCheck);
    }
    emit clientConnected();
}

void MsgHandlerServer::onSockectReadyRead()
{
    auto* socket = qobject_cast<QLocalSocket*>(sender());
    if (m_finished || !socket)
        return;
    for (const QByteArray& line : Modal::readLines(*socket)) {
        markHeard(*socket);
        const QString text = Modal::decodeLine(line);
        if (Modal::isHeartbeat(text)) {
            const qlonglong descriptor = socket->socketDescriptor();
            QMetaObject::invokeMethod(
                this, [=, this] { sendHeartBeatMsg(descriptor, text); }, Qt::QueuedConnection);
        } else if (!text.isEmpty()) {
            emit messageReadSig(text);
        }
    }
}

void MsgHandlerServer::onHeartBeatTimeout()
{
    if (m_finished)
        return;
    for (QLocalSocket* socket : std::exchange(m_sockets, {})) {
        if (!socket)
            continue;
        if (isLost(*socket)) {
            socket->abort();
            socket->deleteLater();
        } else {
            m_sockets.append(socket);
        }
    }
    if (m_sockets.isEmpty()) {
        Modal::log("Server:heartBeatTimeout");
        giveUp();
    }
}

void MsgHandlerServer::sendHeartBeatMsg(qlonglong descriptor, const QString& request)
{
    if (m_finished || request.isEmpty())
        return;
    const auto asker =
        std::find_if(m_sockets.crbegin(), m_sockets.crend(), [&](const auto& socket) {
            return socket && socket->socketDescriptor() == descriptor;
        });
    if (asker != m_sockets.crend())
        Modal::writeLine(**asker, Modal::heartbeatAnswer(request));
}

bool MsgHandlerServer::isLost(const QLocalSocket& socket) const
{
    const std::chrono::seconds silence(QDateTime::currentSecsSinceEpoch()
                                       - socket.property(heardProperty).toUInt());
    return socket.state() == QLocalSocket::UnconnectedState || silence >= m_timing.clientSilence;
}

void MsgHandlerServer::writeToAll(const Modal::MsgMap& map, std::chrono::milliseconds wait)
{
    const QString text = Modal::serializeMsgMap(map);
    for (QLocalSocket* socket : std::as_const(m_sockets)) {
        if (socket)
            Modal::writeLine(*socket, text, wait);
    }
}

void MsgHandlerServer::giveUp()
{
    m_finished = true;
    emit timeoutNeedExitServer();
    finishAndDelete();
}

void MsgHandlerServer::finishAndDelete()
{
    finish();
    deleteLater();
}
