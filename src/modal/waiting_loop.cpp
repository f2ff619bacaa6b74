#include "modal/waiting_loop.h"

#include "modal/log.h"
#include "modal/server_window_end.h"

KModalWindowEventLoop::KModalWindowEventLoop(KWindowCommunicatorServer* server)
    : m_server(server)
{
    m_checkTimer.callOnTimeout(this, &KModalWindowEventLoop::onCheckTimeout);
}

void KModalWindowEventLoop::wait(std::chrono::milliseconds checkInterval)
{
    // exec() forgets an exit that came before it.
    if (m_exited)
        return;
    m_checkTimer.start(checkInterval);
    exec();
    m_checkTimer.stop();
}

void KModalWindowEventLoop::exitLoop(const QString& result)
{
    m_exited = true;
    m_checkTimer.stop();
    m_result = result;
    m_timedOut = false;
    Modal::log(QString("KModalWindowEventLoop::exitLoop result:%1").arg(result));
    quit();
}

void KModalWindowEventLoop::onCheckTimeout()
{
    if (m_exited)
        return;
    if (!m_server) {
        m_timedOut = true;
        Modal::log("KModalWindowEventLoop::onCheckTimeout server destructed");
        quit();
        return;
    }
    if (m_server->isClientConnected()) {
        Modal::log("KModalWindowEventLoop::onCheckTimeout server connected");
        return;
    }
    m_timedOut = true;
    Modal::log("KModalWindowEventLoop::onCheckTimeout server not connected");
    emit eventLoopTimeoutExitServer();
    Modal::log("KModalWindowEventLoop::onCheckTimeout server not connected to delayExit");
    QTimer::singleShot(0, this, &KModalWindowEventLoop::onDelayExit);
}

void KModalWindowEventLoop::onDelayExit()
{
    quit();
}
