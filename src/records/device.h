#pragma once

#include <QMetaType>
#include <QString>

namespace KRelvane::Device {

/// One of the user's devices, as it is stored and handed to the pages.
struct KDeviceInfo
{
    QString appId;
    QString userId;
    QString deviceId;
    QString deviceName;
    QString deviceType;
    QString osType;
    qint32 status = 0;
    qint32 registerTime = 0;

    bool operator==(const KDeviceInfo&) const = default;
};

/// A change of one device's status.
struct KDeviceStatusChange
{
    QString appId;
    QString userId;
    QString deviceId;
    qint32 type = 0; ///< The kind of change, as the device-change notice gives it.

    bool operator==(const KDeviceStatusChange&) const = default;
};

} // namespace KRelvane::Device

Q_DECLARE_METATYPE(KRelvane::Device::KDeviceInfo)
Q_DECLARE_METATYPE(KRelvane::Device::KDeviceStatusChange)
