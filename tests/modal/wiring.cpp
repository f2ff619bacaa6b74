#include "tests/modal/wiring.h"

#include "modal/client_socket_end.h"
#include "modal/message_thread.h"
#include "modal/server_socket_end.h"

#include <QDialog>

namespace Testing {

MessageThread::~MessageThread()
{
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

void MessageThread::start(QObject* socketEnd)
{
    m_thread = new KModQThread;
    socketEnd->moveToThread(m_thread);
    QObject::connect(socketEnd, &QObject::destroyed, m_thread, &QThread::quit,
                     Qt::DirectConnection);
    QObject::connect(m_thread, &QThread::finished, socketEnd, &QObject::deleteLater);
    QMetaObject::invokeMethod(socketEnd, "start", Qt::QueuedConnection);
    m_thread->start();
}

bool MessageThread::isFinished() const
{
    return m_thread->isFinished();
}

ServerEnds::ServerEnds(const QString& serverName, KWindowCommunicatorServer::Options options)
{
    using Socket = MsgHandlerServer;
    using Window = KWindowCommunicatorServer;
    using Loop = KModalWindowEventLoop;

    auto* socket = new Socket(serverName, neverMsec, testTiming);
    options.socketEnd = socket;
    window = new Window(options);
    loop = std::make_unique<Loop>(window);

    QObject::connect(window, &Window::sendMsgMap, socket, &Socket::onSendMsgMap);
    QObject::connect(window, &Window::modalWIdChanged, socket, &Socket::onServerWIdChange);
    QObject::connect(window, &Window::msgThreadNeedAutoExit, socket,
                     &Socket::onMsgThreadNeedAutoExit);
    QObject::connect(window, &Window::notifyClientToCloseAndExitMsgThread, socket,
                     &Socket::onNotifyClientToCloseAndExitMsgThread);
    QObject::connect(window, &Window::exitWaitEventLoop, loop.get(), &Loop::exitLoop);
    QObject::connect(socket, &Socket::messageReadSig, window, &Window::handleMsg);
    QObject::connect(socket, &Socket::timeoutNeedExitServer, window, &Window::onTimeoutExitServer);
    QObject::connect(socket, &Socket::checkModalWidgetExist, window,
                     &Window::onCheckModalWidgetExist);
    QObject::connect(socket, &Socket::clientConnected, window, &Window::onClientConnected);
    QObject::connect(loop.get(), &Loop::eventLoopTimeoutExitServer, window,
                     &Window::onEventLoopTimeoutExitServer);
    thread.start(socket);
}

ServerEnds::~ServerEnds()
{
    delete window;
}

ClientEnds::ClientEnds(const QString& serverName, QDialog* dialog, bool follow,
                       KWindowCommunicatorClient::ResultSource resultSource)
    : window(new KWindowCommunicatorClient(follow, std::move(resultSource)))
{
    using Socket = MsgHandlerClient;
    using Window = KWindowCommunicatorClient;

    auto* socket = new Socket(serverName, neverMsec, testTiming);
    QObject::connect(window, &Window::sendMsgMap, socket, &Socket::onSendMsgMap);
    QObject::connect(window, &Window::winIdChanged, socket, &Socket::onWIdChanged);
    QObject::connect(window, &Window::msgThreadNeedAutoExit, socket,
                     &Socket::onMsgThreadNeedAutoExit);
    QObject::connect(window, &Window::notifyServerToCloseAndExitMsgThread, socket,
                     &Socket::onNotifyServerToCloseAndExitMsgThread);
    QObject::connect(socket, &Socket::messageReadSig, window, &Window::handleMsg);
    QObject::connect(socket, &Socket::timeoutNeedExitClient, window, &Window::onTimeoutExitClient);
    QObject::connect(socket, &Socket::checkClientWidgetExist, window,
                     &Window::onCheckClientWidgetExist);
    QObject::connect(dialog, &QDialog::finished, window, &Window::clientWindowClose);
    QObject::connect(dialog, &QObject::destroyed, window, &Window::clientWindowDestroy);
    window->setDialog(dialog, dialog->winId());
    thread.start(socket);
}

ClientEnds::~ClientEnds()
{
    delete window;
}

} // namespace Testing
