#pragma once

#include "records/json_record.h"

namespace SoftBus::Protocol {

/// The short identity of a device, as requests name it.
struct DeviceId
{
    QString appId;
    QString userId;
    QString deviceId;

    bool operator==(const DeviceId&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("app_id", self.appId);
        fields.required("user_id", self.userId);
        fields.required("device_id", self.deviceId);
    }
};

/// The full identity of a device.
struct IdentifyInfo
{
    QString appId;
    QString userId;
    QString deviceId;
    QString deviceName;

    DeviceId shortForm() const { return {appId, userId, deviceId}; }

    bool operator==(const IdentifyInfo&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("app_id", self.appId);
        fields.required("user_id", self.userId);
        fields.required("device_id", self.deviceId);
        fields.optional("device_name", self.deviceName);
    }
};

} // namespace SoftBus::Protocol
