#pragma once

#include "host/bus/transfer/peer_link.h"

#include <QTcpServer>

namespace Bus {

class Core;

/// The user's other devices that are online and take near-field connections. Any thread may ask.
QList<Peer> nearFieldPeers(Core& core);
/// One of those; without an address, so that connecting fails, when it is not among them.
Peer nearFieldPeer(Core& core, const QString& deviceId);

/// Accepts near-field connections and hands their sockets on untouched, so that the handshake with
/// whoever has connected happens on a worker thread.
class NearFieldListener : public QTcpServer
{
public:
    /// The handler owns the socket from then on.
    using Handler = std::function<void(qintptr descriptor)>;

    NearFieldListener(Handler handler, QObject* parent);

    /// Listens on a free port of that address, unless it does so already.
    bool listenOn(const QHostAddress& address);

protected:
    void incomingConnection(qintptr descriptor) override { m_handler(descriptor); }

private:
    const Handler m_handler;
};

} // namespace Bus
