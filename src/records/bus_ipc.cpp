#include "records/bus_ipc.h"

#include "records/broadcast.h"

namespace SoftBus::Ipc {

namespace {
constexpr char eventKey[] = "SoftBusEvent";
}

std::optional<Event> Event::fromBroadcast(const QString& text)
{
    const BroadcastText broadcast = parseBroadcastText(text);
    const QByteArray json = QByteArray::fromBase64(broadcast.items.value(eventKey).toLatin1());
    if (!broadcast.isBroadcast() || json.isEmpty())
        return std::nullopt;
    Event event;
    return event.load(json.toStdString()) ? event : Event();
}

QString Event::toBroadcast() const
{
    const QByteArray json = QByteArray::fromStdString(toJsonString());
    return QString("act=broadcast&%1=%2")
        .arg(eventKey, json.toBase64(QByteArray::OmitTrailingEquals));
}

} // namespace SoftBus::Ipc
