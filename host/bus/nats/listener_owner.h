#pragma once

#include <QHostAddress>

namespace Bus::Nats {

/// Whose sockets listen where a connection to an address of this machine would land.
enum class ListenerOwner {
    None,  ///< Nothing listens there.
    Own,   ///< Every listener that may take the connection belongs to this process's user.
    Other, ///< At least one belongs to another user.
};

/// Read from the system's socket table, which gives the owner of each listening socket.
ListenerOwner listenerOwner(const QHostAddress& address, quint16 port);

} // namespace Bus::Nats
