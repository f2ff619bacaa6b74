#include "ui/device_json.h"

using namespace KRelvane::Device;

QJsonObject deviceInfoToJson(const KDeviceInfo& device)
{
    return {
        {"device", deviceIdToJson(device)}, {"deviceName", device.deviceName},
        {"deviceType", device.deviceType},  {"osType", device.osType},
        {"status", device.status},
    };
}

QJsonArray deviceInfoListToJson(const QList<KDeviceInfo>& devices)
{
    QJsonArray list;
    for (const KDeviceInfo& device : devices)
        list.append(deviceInfoToJson(device));
    return list;
}

QJsonArray deviceStatusChangeListToJson(const QList<KDeviceStatusChange>& changes)
{
    QJsonArray list;
    for (const KDeviceStatusChange& change : changes)
        list.append(QJsonObject{{"device", deviceIdToJson(change)}, {"type", change.type}});
    return list;
}
