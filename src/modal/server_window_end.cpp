#include "modal/server_window_end.h"

#include "modal/log.h"
#include "modal/placeholder.h"
#include "sdk/os/window.h"
#include "utils/settings.h"

#include <QVariant>

#include <utility>

KWindowCommunicatorServer::KWindowCommunicatorServer(const Options& options)
    : m_socketEnd(options.socketEnd)
    , m_host(options.host)
    , m_receiver(options.receiver)
    , m_receiverMethod(options.receiverMethod)
    , m_bNeedWaittingEventLoop(options.needWaitingEventLoop)
    , m_follow(options.follow)
    , m_windowModal(options.windowModal)
{
}

void KWindowCommunicatorServer::ensureModalWidget()
{
    if (m_closed || !m_socketEnd || m_placeholder)
        return;
    if (!m_host) {
        Modal::log("Server::cancelServerFromOutside");
        endWithResult({});
        return;
    }

    m_placeholder =
        new KModWidget(m_host, m_windowModal ? Qt::WindowModal : Qt::NonModal, m_follow);
    m_placeholder->setClientConnected(m_clientConnected);
    m_placeholder->installEventFilter(this);
    connect(m_placeholder, &KModWidget::modWidgetActive, this,
            &KWindowCommunicatorServer::onModWidgetActive);
    connect(this, &KWindowCommunicatorServer::exitModWidget, m_placeholder,
            &KModWidget::onExitWidget);

    m_placeholderWId = m_placeholder->winId();
    emit modalWIdChanged(m_placeholderWId);
    m_placeholder->show();
    Modal::log("Server::ensureModalWidget modalWidget->show");
}

void KWindowCommunicatorServer::closeModalWidget()
{
    Modal::log("Server::closeModalWidget");
    if (!m_placeholder || std::exchange(m_placeholderClosing, true))
        return;
    Modal::log("Server::closeModalWidget deal close");
    disconnect(m_placeholder, &KModWidget::modWidgetActive, this,
               &KWindowCommunicatorServer::onModWidgetActive);
    emit exitModWidget();
    m_placeholder->removeEventFilter(this);
    m_placeholder->close();
}

void KWindowCommunicatorServer::activeWidget(WId wid)
{
    if (!m_placeholder || m_closed)
        return;
    zvort::os::stackBelow(m_placeholderWId, wid);
    static const bool logged = KUtils::isModalWindowLogEnabled();
    if (logged)
        Modal::log(QString("Server::activeWidget %1 follow %2").arg(m_placeholderWId).arg(wid));
}

void KWindowCommunicatorServer::notifyClientAndSafeCloseServer()
{
    Modal::log("Server::notifyClientAndSafeCloseServer");
    m_closed = true;
    // Even without a native window, the placeholder would keep the host window blocked.
    closeModalWidget();
    emit notifyClientToCloseAndExitMsgThread();
    if (m_bNeedWaittingEventLoop)
        releaseLoop({});
    deleteLater();
}

void KWindowCommunicatorServer::safeCloseServer(const QString& result)
{
    emit msgThreadNeedAutoExit();
    if (m_bNeedWaittingEventLoop) {
        releaseLoop(result);
    } else {
        Modal::log("Server::notifyClientAndSafeCloseServere !m_bNeedWaittingEventLoop");
        if (m_receiver && !m_receiverMethod.isEmpty())
            QMetaObject::invokeMethod(m_receiver, m_receiverMethod.toLatin1().constData(),
                                      Qt::QueuedConnection, Q_ARG(QString, result));
    }
    deleteLater();
}

void KWindowCommunicatorServer::handleMsg(const QString& text)
{
    const std::optional<Modal::Msg> msg = Modal::parseMsg(text);
    if (m_closed || !msg)
        return;
    switch (msg->type) {
    case Modal::CONN_INIT:
        Modal::log(QString("Server::handleMsg CONN_INIT client:%1").arg(msg->wid));
        m_clientWindows.append(msg->wid);
        break;
    case Modal::WIN_DESTROYED:
        Modal::log(QString("Server::handleMsg WIN_DESTROYED client:%1").arg(msg->wid));
        removeClientWindow(msg->wid, {});
        break;
    case Modal::WIN_CLOSED:
        Modal::log(QString("Server::handleMsg WIN_CLOSED client:%1").arg(msg->wid));
        removeClientWindow(msg->wid, msg->result);
        break;
    case Modal::WIN_ACTIVED:
        activeWidget(msg->wid);
        break;
    default:
        break;
    }
}

void KWindowCommunicatorServer::sendMsg(int msgType, const QString& result)
{
    emit sendMsgMap(Modal::makeMsgMap(msgType, m_placeholderWId, result));
}

void KWindowCommunicatorServer::onClientConnected()
{
    m_clientConnected = true;
    if (m_host && m_host->property("showModelAfterClientConnect").toBool())
        ensureModalWidget();
    if (m_placeholder)
        m_placeholder->setClientConnected(true);
}

void KWindowCommunicatorServer::onModWidgetActive()
{
    if (m_clientConnected)
        QMetaObject::invokeMethod(
            this, [this] { sendMsg(Modal::WIN_ACTIVED); }, Qt::QueuedConnection);
}

void KWindowCommunicatorServer::onCheckModalWidgetExist()
{
    if (!m_placeholder || m_closed || zvort::os::isWindow(m_placeholderWId))
        return;
    Modal::log(QString("Server::onCheckModalWidgetExist %1 not a window").arg(m_placeholderWId));
    notifyClientAndSafeCloseServer();
}

void KWindowCommunicatorServer::onTimeoutExitServer()
{
    if (std::exchange(m_closed, true))
        return;
    Modal::log("Server::onTimeoutExitServer");
    closeModalWidget();
    deleteLater();
}

void KWindowCommunicatorServer::onEventLoopTimeoutExitServer()
{
    Modal::log("Server::onEventLoopTimeoutExitServer");
    m_closed = true;
    closeModalWidget();
    emit notifyClientToCloseAndExitMsgThread();
    deleteLater();
}

void KWindowCommunicatorServer::removeClientWindow(WId wid, const QString& result)
{
    m_clientWindows.removeOne(wid);
    if (m_clientWindows.isEmpty())
        endWithResult(result);
}

void KWindowCommunicatorServer::endWithResult(const QString& result)
{
    m_closed = true;
    closeModalWidget();
    safeCloseServer(result);
}

void KWindowCommunicatorServer::releaseLoop(const QString& result)
{
    Modal::log("Server::notifyClientAndSafeCloseServere exitWaitEventLoop");
    emit exitWaitEventLoop(result);
}
