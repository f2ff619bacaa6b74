#pragma once

#include "host/bus/connection.h"
#include "host/bus/dispatcher.h"
#include "host/bus/settings.h"

#include <QThread>

namespace Bus {

class DeviceDirectory;
class MessageService;
class Transfers;

/// The soft bus of one device: a dispatcher, a server connection and the services between them.
///
/// The host makes and destroys it on the GUI thread. The services live on other threads; the
/// accessors may be called from any.
class Core
{
public:
    explicit Core(Settings settings);
    ~Core();
    Q_DISABLE_COPY_MOVE(Core)

    /// Begins to connect. Signals that are connected before this call miss nothing.
    void start();

    const Settings& settings() const { return m_settings; }
    Dispatcher& dispatcher() { return m_dispatcher; }
    Connection& connection() { return m_connection; }
    DeviceDirectory& devices() { return *m_devices; }
    MessageService& messages() { return *m_messages; }
    Transfers& transfers() { return *m_transfers; }

private:
    const Settings m_settings;
    Dispatcher m_dispatcher;
    Connection m_connection;

    QThread m_cloudThread;
    QThread m_desktopThread;
    DeviceDirectory* const m_devices; ///< Owned by its thread, like the next one.
    MessageService* const m_messages;
    std::unique_ptr<Transfers> m_transfers;
};

} // namespace Bus
