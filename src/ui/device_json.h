#pragma once

#include "records/device.h"

#include <QJsonArray>
#include <QJsonObject>

// Devices as the pages see them.

/// Takes any record that names a device.
template<typename Device>
QJsonObject deviceIdToJson(const Device& device)
{
    return {{"userId", device.userId}, {"deviceId", device.deviceId}, {"appId", device.appId}};
}

QJsonObject deviceInfoToJson(const KRelvane::Device::KDeviceInfo& device);
QJsonArray deviceInfoListToJson(const QList<KRelvane::Device::KDeviceInfo>& devices);

QJsonArray
deviceStatusChangeListToJson(const QList<KRelvane::Device::KDeviceStatusChange>& changes);
