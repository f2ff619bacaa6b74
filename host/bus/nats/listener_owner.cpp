#include "host/bus/nats/listener_owner.h"

#include <QFile>
#include <QList>
#include <QtEndian>

#include <array>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace Bus::Nats {

namespace {

constexpr char listening[] = "0A";
constexpr int wordDigits = 8;

struct Listener
{
    QHostAddress address;
    quint16 port = 0;
    uid_t owner = 0;
};

/// "0100007F:1F90": the address in 32-bit words of hex, each in the machine's own byte order.
std::optional<Listener> parseSocket(const QByteArray& socket, const QByteArray& owner)
{
    const QList<QByteArray> parts = socket.split(':');
    const QByteArray& hex = parts.value(0);
    if (parts.size() != 2 || (hex.size() != wordDigits && hex.size() != 4 * wordDigits))
        return std::nullopt;
    std::array<quint8, 16> bytes{};
    for (int word = 0; word * wordDigits < hex.size(); ++word) {
        bool ok = false;
        const quint32 value = hex.mid(word * wordDigits, wordDigits).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        std::memcpy(bytes.data() + 4 * word, &value, sizeof value);
    }
    bool portOk = false;
    bool ownerOk = false;
    Listener listener{.port = parts[1].toUShort(&portOk, 16), .owner = owner.toUInt(&ownerOk)};
    if (!portOk || !ownerOk)
        return std::nullopt;
    listener.address = hex.size() == wordDigits
                           ? QHostAddress(qFromBigEndian<quint32>(bytes.data()))
                           : QHostAddress(bytes.data());
    return listener;
}

QList<Listener> listeners()
{
    QList<Listener> found;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(table);
        if (!file.open(QFile::ReadOnly))
            continue;
        // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid ...
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() < 8 || fields[3] != listening)
                continue;
            if (const auto listener = parseSocket(fields[1], fields[7]))
                found.append(*listener);
        }
    }
    return found;
}

/// An IPv6 socket bound to "::" takes IPv4 connections too unless it is set to IPv6 only, which
/// the table does not say; so it is taken to.
bool takes(const QHostAddress& bound, const QHostAddress& target)
{
    if (bound == QHostAddress::AnyIPv6)
        return true;
    if (bound == QHostAddress::AnyIPv4)
        return target.protocol() == QAbstractSocket::IPv4Protocol;
    return bound.isEqual(target, QHostAddress::ConvertV4MappedToIPv4);
}

} // namespace

ListenerOwner listenerOwner(const QHostAddress& address, quint16 port)
{
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    const QHostAddress target =
        isIPv4 && address != QHostAddress::AnyIPv6 ? QHostAddress(ipv4) : address;
    bool own = false;
    bool other = false;
    for (const Listener& listener : listeners()) {
        if (listener.port == port && takes(listener.address, target))
            (listener.owner == geteuid() ? own : other) = true;
    }
    return other ? ListenerOwner::Other : own ? ListenerOwner::Own : ListenerOwner::None;
}

} // namespace Bus::Nats
