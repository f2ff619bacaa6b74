#pragma once

#include "records/device.h"

#include <QJsonArray>
#include <QJsonObject>

class KxWebViewJSContext;

// Devices as the pages see them.

QJsonObject deviceInfoToJson(const KRelvane::Device::KDeviceInfo& device);
QJsonArray deviceInfoListToJson(const QList<KRelvane::Device::KDeviceInfo>& devices);

/// The payload of PageEvent::deviceStatusChange.
QJsonObject
deviceStatusChangeListToJson(const QList<KRelvane::Device::KDeviceStatusChange>& changes);

/// The page method "getCurrentDevice": this PC's identity is the whole reply.
void replyCurrentDevice(KxWebViewJSContext& context);
