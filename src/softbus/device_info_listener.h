#pragma once

#include "records/device_operations.h"

#include <QObject>

namespace SoftBus::Business {

using KStatusMsg = Protocol::NoticeStatus;

/// The soft bus's two device notices as signals, emitted on the listener's thread for as long as it
/// lives. The native counterpart of the device page handler's events.
class KDeviceInfoListener : public QObject
{
    Q_OBJECT

public:
    explicit KDeviceInfoListener(QObject* parent = nullptr);

signals:
    void listenCurrentDeviceOnlineChange(bool online);
    void listenDeviceInfoChange(const SoftBus::Business::KStatusMsg& status);
};

} // namespace SoftBus::Business

Q_DECLARE_METATYPE(SoftBus::Business::KStatusMsg)
