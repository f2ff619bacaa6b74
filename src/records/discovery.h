#pragma once

#include "records/bus_device.h"

namespace SoftBus::Protocol {

/// A request to the service discovery.
struct DiscoverServiceInfo : JsonRecord<DiscoverServiceInfo>
{
    QString name;
    qint32 type = 0;
    qint32 operation = 0; ///< The ability of the discovery operation that is meant.
    quint64 discoverId = 0;

    bool operator==(const DiscoverServiceInfo&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("name", self.name);
        fields.required("type", self.type);
        fields.required("id", self.discoverId);
        fields.required("operation", self.operation);
    }
};

/// Names a running search: the reply to a start, and the body of a stop.
struct DiscoverId : JsonRecord<DiscoverId>
{
    quint64 discoverId = 0;

    bool operator==(const DiscoverId&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("discoverId", self.discoverId);
    }
};

/// The notice that a search has found or lost a service.
struct DiscoverServiceInfoResult : JsonRecord<DiscoverServiceInfoResult>
{
    QString name;
    QString ip;
    qint32 port = 0;
    DeviceInfo device;
    qint32 state = 0;
    quint64 id = 0;
    qint32 operation = 0;

    bool operator==(const DiscoverServiceInfoResult&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("name", self.name);
        fields.required("ip", self.ip);
        fields.required("port", self.port);
        fields.required("device", self.device);
        fields.required("state", self.state);
        fields.required("id", self.id);
        fields.required("operation", JsonBinding::lowWord(self.operation));
    }
};

} // namespace SoftBus::Protocol
