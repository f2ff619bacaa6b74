#pragma once

#include "records/bus_device.h"
#include "sdk/app/cloud_service.h"
#include "store/device_manager.h"
#include "tasks/multi_task_operation.h"

#include <QHash>

/// The devices of a {"devices": [...]} text that have the feature, in their order.
QList<SoftBus::Protocol::DeviceInfo> filterRelvaneDevices(const QString& devicesJson);

/// A receive that waits for the address of its sender before it can be resumed.
struct PendingNearFieldPing
{
    QString msgId;
    QString ownerId;
    QString senderDeviceId;
    KTaskOperation::RecoverCallback callback;
};

/// A task operation that sends by near field to one device at a time; it can stand in for the
/// multi-channel one. Whoever creates it connects its slots, which run on its own thread.
class KSingleTaskOpeartion : public MultiTaskOperation
{
    Q_OBJECT

public:
    using MultiTaskOperation::MultiTaskOperation;

    /// Goes to that device only; to all of them when the text is no device record.
    bool sendNearFieldFile(const QString& msgId, const QString& path,
                           const QString& device) override;

    /// For a host request whose reply slot is onPingNearFieldDeviceResult().
    void addPendingPing(const QString& requestId, const PendingNearFieldPing& ping);

public slots:
    void onNearFieldFileTaskNotice(const QString& json);
    void onQueryNearFieldDeviceResult(const KRelvane::Device::QueryNearfieldCallback& query,
                                      const QString& devicesJson);
    void onPingNearFieldDeviceResult(bool ok, const QString& requestId,
                                     const DrelIpcResult& result);

private:
    void recoverAt(const PendingNearFieldPing& ping, const QString& ip, int port);

    QHash<QString, PendingNearFieldPing> m_pendingPings; ///< By the host's request id.
};
