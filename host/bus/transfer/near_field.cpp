/*
 * Lists the other devices that can be reached directly, from the core's device directory, and runs
 * the server that accepts their connections.
 */
#include "host/bus/transfer/near_field.h"

#include "host/bus/core.h"
#include "host/bus/device_directory.h"

#include <QNetworkProxy>

namespace Bus {

QList<Peer> nearFieldPeers(Core& core)
{
    QList<Peer> peers;
    for (const SoftBus::Protocol::DeviceInfo& device : core.devices().all()) {
        const QString& id = device.identifyInfo.deviceId;
        if (id != core.settings().deviceId && isOnline(device) && device.netInfo.port > 0)
            peers.append({id, device.netInfo.ip, quint16(device.netInfo.port)});
    }
    return peers;
}

Peer nearFieldPeer(Core& core, const QString& deviceId)
{
    const QList<Peer> peers = nearFieldPeers(core);
    const auto peer = std::ranges::find(peers, deviceId, &Peer::deviceId);
    return peer == peers.end() ? Peer{.deviceId = deviceId} : *peer;
}

NearFieldListener::NearFieldListener(Handler handler, QObject* parent)
    : QTcpServer(parent)
    , m_handler(std::move(handler))
{
    setProxy(QNetworkProxy::NoProxy);
}

bool NearFieldListener::listenOn(const QHostAddress& address)
{
    // Staying on the same address keeps the port that peers may already know.
    if (isListening() && serverAddress() == address)
        return true;
    // A server that is listening refuses to listen again, so it is closed first. The new port is
    // whichever the system picks, and on failure nothing is listening any more.
    close();
    return listen(address);
}

} // namespace Bus
