#pragma once

#include "records/identity.h"

namespace SoftBus::Protocol {

/// A feature that a device supports.
struct AbilityInfo
{
    QString action;
    qint32 version = 0;

    bool operator==(const AbilityInfo&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("action", self.action);
        fields.required("version", self.version);
    }
};

/// The suite's client on a device.
struct ClientInfo
{
    QString version;
    QString channel;
    QString type;

    bool operator==(const ClientInfo&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("version", self.version);
        fields.required("channel", self.channel);
        fields.required("type", self.type);
    }
};

/// Further identifiers of a device.
struct AdditionalInfo
{
    QString roamingDeviceId;
    qint32 dscVersion = 0;

    bool operator==(const AdditionalInfo&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("roaming_device_id", self.roamingDeviceId);
        fields.required("dsc_version", self.dscVersion);
    }
};

/// A device's operating system.
struct OsInfo
{
    QString type;
    QString level;
    QString brand;

    bool operator==(const OsInfo&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.optional("type", self.type);
        fields.optional("level", self.level);
        fields.optional("brand", self.brand);
        // Some peers spell the key so, and theirs wins.
        fields.optional("branch", self.brand);
    }
};

/// Where a device can be reached in the near field.
struct NetInfo
{
    QString type;
    QString ip;
    qint32 port = 0;
    QList<qint32> ports;

    bool operator==(const NetInfo&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("type", self.type);
        fields.required("ip", self.ip);
        fields.optional("port", self.port);
        fields.optional("ports", self.ports);
    }
};

/// One of the user's devices, as the soft bus describes it.
struct DeviceInfo : JsonRecord<DeviceInfo>
{
    IdentifyInfo identifyInfo;
    QList<AbilityInfo> abilityInfo;
    ClientInfo clientInfo;
    AdditionalInfo additionalInfo;
    QString ext;
    OsInfo osInfo;
    NetInfo netInfo;
    qint32 status = 0;
    quint64 registerTime = 0;
    quint64 lastModifiedTime = 0;

    bool operator==(const DeviceInfo&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("identify_info", self.identifyInfo);
        fields.required("ability_info", self.abilityInfo);
        fields.required("client_info", self.clientInfo);
        fields.required("additional_info", self.additionalInfo);
        fields.required("ext", self.ext);
        fields.required("os_info", self.osInfo);
        fields.required("net_info", self.netInfo);
        fields.required("status", self.status);
        fields.required("register_time", self.registerTime);
        fields.required("last_modified_time", self.lastModifiedTime);
    }
};

/// A list of devices under a key of its own.
struct DeviceInfoList : JsonRecord<DeviceInfoList>
{
    QList<DeviceInfo> devices;

    bool operator==(const DeviceInfoList&) const = default;

    static void describe(auto& fields, auto& self) { fields.required("devices", self.devices); }
};

} // namespace SoftBus::Protocol
