#include "modal/client_window_end.h"

#include "modal/log.h"
#include "sdk/os/window.h"

#include <QDialog>
#include <QTimer>

#include <utility>

namespace os = zvort::os;

namespace {
constexpr std::chrono::milliseconds focusDelay(100);
}

KWindowCommunicatorClient::KWindowCommunicatorClient(bool follow, ResultSource resultSource)
    : m_follow(follow)
    , m_resultSource(std::move(resultSource))
{
}

void KWindowCommunicatorClient::setDialog(QWidget* dialog, WId wid)
{
    m_dialog = dialog;
    m_dialogWId = wid;
    emit winIdChanged(wid);
}

void KWindowCommunicatorClient::closeClientWidget()
{
    QWidget* widget = std::exchange(m_dialog, nullptr);
    if (!widget)
        return;
    Modal::log("Client::closeClientWidge");
    if (auto* dialog = qobject_cast<QDialog*>(widget))
        dialog->done(QDialog::Rejected);
    else
        widget->close();
}

void KWindowCommunicatorClient::notifyServerAndSafeCloseClient(const QString& result)
{
    Modal::log(QString("Client::notifyServerAndSafeCloseClient %1").arg(result));
    m_closed = true;
    emit notifyServerToCloseAndExitMsgThread(result);
    deleteLater();
}

void KWindowCommunicatorClient::safeCloseClient()
{
    Modal::log("Client::safeCloseClient");
    m_closed = true;
    emit msgThreadNeedAutoExit();
    deleteLater();
}

void KWindowCommunicatorClient::handleMsg(const QString& text)
{
    const std::optional<Modal::Msg> msg = Modal::parseMsg(text);
    if (m_closed || !msg)
        return;
    if (msg->type == Modal::WIN_CLOSED)
        closeOnRequest("Client::handleMsg WIN_CLOSED");
    else if (msg->type == Modal::WIN_ACTIVED && !m_follow)
        closeOnRequest("Client::handleMsg WIN_ACTIVED to Close");
    else if (msg->type == Modal::WIN_ACTIVED && m_dialog)
        bringAbove(msg->wid);
}

void KWindowCommunicatorClient::sendMsg(int msgType, const QString& result)
{
    emit sendMsgMap(Modal::makeMsgMap(msgType, m_dialogWId, result));
}

void KWindowCommunicatorClient::clientWindowClose()
{
    const QString result = m_resultSource ? m_resultSource() : QString();
    Modal::log(QString("Client::clientWindowClose %1").arg(result));
    notifyServerAndSafeCloseClient(result);
}

void KWindowCommunicatorClient::clientWindowDestroy()
{
    Modal::log("Client::clientWindowDestro");
    safeCloseClient();
}

void KWindowCommunicatorClient::onCheckClientWidgetExist()
{
    if (!m_dialog || m_closed || os::isWindow(m_dialogWId))
        return;
    Modal::log(QString("Client::onCheckModalWidgetExist %1 not a window").arg(m_dialogWId));
    notifyServerAndSafeCloseClient({});
}

void KWindowCommunicatorClient::onTimeoutExitClient()
{
    if (std::exchange(m_closed, true))
        return;
    Modal::log("Client::onTimeoutExitClient");
    deleteLater();
}

void KWindowCommunicatorClient::delaySetFocus()
{
    os::switchToWindow(m_dialogWId);
    if (const int error = os::setFocus(m_dialogWId))
        Modal::log(QString("Client::delaySetFocus error code:%1").arg(error));
}

void KWindowCommunicatorClient::bringAbove(WId placeholder)
{
    if (os::visibleWindowBelow(m_dialogWId) == placeholder
        || os::visibleWindowAbove(placeholder) == m_dialogWId)
        return;
    os::setTopmost(m_dialogWId, false);
    os::stackAbove(m_dialogWId, placeholder);
    QTimer::singleShot(focusDelay, this, &KWindowCommunicatorClient::delaySetFocus);
}

void KWindowCommunicatorClient::closeOnRequest(const QString& logLine)
{
    m_closed = true;
    Modal::log(logLine);
    closeClientWidget();
    safeCloseClient();
}
