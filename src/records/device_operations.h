#pragma once

#include "records/bus_device.h"

#include <QStringList>

namespace SoftBus::Protocol {

/// Asks for the user's devices.
struct DeviceListRequest : JsonRecord<DeviceListRequest>
{
    qint32 status = 0;
    qint32 ability = 0;
    QString appId;

    bool operator==(const DeviceListRequest&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("status", self.status);
        fields.required("ability", self.ability);
        fields.required("app_id", self.appId);
    }
};

/// Gives a device a new name.
struct RenameDeviceRequest : JsonRecord<RenameDeviceRequest>
{
    DeviceId device;
    std::string name;

    bool operator==(const RenameDeviceRequest&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("device", self.device);
        fields.required("name", self.name);
    }
};

/// Whether this device is connected to the cloud.
struct OnlineReply : JsonRecord<OnlineReply>
{
    bool online = false;

    bool operator==(const OnlineReply&) const = default;

    static void describe(auto& fields, auto& self) { fields.required("online", self.online); }
};

/// When a change to a device took effect.
struct LastModifiedTime
{
    quint64 lastModifiedTime = 0;

    bool operator==(const LastModifiedTime&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("last_modified_time", self.lastModifiedTime);
    }
};

/// The reply to a device query or change.
template<typename Data>
struct DeviceResponse : JsonRecord<DeviceResponse<Data>>
{
    qint32 code = -1;
    QString msg;
    Data data;

    /// As loadQString(), for the host's device queries: they need "data" and may lack the status.
    bool loadDataFirst(const QString& text)
    {
        DeviceResponse fresh;
        if (!JsonBinding::load(JsonBinding::inForm<DataFirst>(fresh), text.toStdString()))
            return false;
        *this = std::move(fresh);
        return true;
    }

    /// One response for each device of the list, without a status.
    QList<DeviceResponse<DeviceInfo>> toDeviceResponses() const
    {
        QList<DeviceResponse<DeviceInfo>> responses;
        for (const DeviceInfo& device : data.devices)
            responses.append({.data = device});
        return responses;
    }

    bool operator==(const DeviceResponse&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("code", self.code);
        fields.required("msg", self.msg);
        fields.optional("data", self.data);
    }

private:
    struct DataFirst
    {
        static void describe(auto& fields, auto& self)
        {
            fields.optional("code", self.code);
            fields.optional("msg", self.msg);
            fields.required("data", self.data);
        }
    };
};

/// What changed about one device.
struct NoticeStatusItem
{
    IdentifyInfo identifyInfo;
    qint32 type = 0;
    QStringList updateKeys;

    bool operator==(const NoticeStatusItem&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("identify_info", self.identifyInfo);
        fields.required("type", self.type);
        fields.optional("update_keys", self.updateKeys);
    }
};

/// The notice that devices have changed.
struct NoticeStatus : JsonRecord<NoticeStatus>
{
    QList<NoticeStatusItem> devices;

    bool operator==(const NoticeStatus&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("devices", JsonBinding::eachKept(self.devices));
    }
};

} // namespace SoftBus::Protocol
