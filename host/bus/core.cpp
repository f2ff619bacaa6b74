#include "host/bus/core.h"

#include "host/bus/device_directory.h"
#include "host/bus/message_service.h"
#include "host/bus/toast_service.h"
#include "host/bus/transfer/transfers.h"

namespace Bus {

namespace {

/// The service is deleted on its thread, as its timers require, when that thread finishes.
template<typename Service>
Service* placeOn(QThread& thread, Service* service)
{
    service->moveToThread(&thread);
    QObject::connect(&thread, &QThread::finished, service, &QObject::deleteLater);
    return service;
}

} // namespace

Core::Core(Settings settings)
    : m_settings(std::move(settings))
    , m_connection(m_settings)
    , m_devices(placeOn(m_cloudThread, new DeviceDirectory(m_settings, m_dispatcher, m_connection)))
    , m_messages(placeOn(m_cloudThread,
                         new MessageService(m_settings, m_dispatcher, m_connection, *m_devices)))
    , m_transfers(std::make_unique<Transfers>(*this))
{
    placeOn(m_desktopThread, new ToastService(m_dispatcher));

    // Requests that come early wait in the queue, rather than fail for want of a few milliseconds.
    QMetaObject::invokeMethod(
        m_devices, [this] { m_connection.waitForFirstAttempt(); }, Qt::QueuedConnection);
    m_cloudThread.setObjectName("bus cloud");
    m_desktopThread.setObjectName("bus desktop");
    m_cloudThread.start();
    m_desktopThread.start();
}

Core::~Core()
{
    m_dispatcher.dropClients();
    m_devices->sayGoodbye();
    m_connection.stop();
    m_transfers.reset();
    for (QThread* thread : {&m_cloudThread, &m_desktopThread}) {
        thread->quit();
        thread->wait();
    }
}

void Core::start()
{
    m_connection.start();
}

} // namespace Bus
