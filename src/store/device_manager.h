#pragma once

#include "records/device.h"
#include "sdk/app/cloud_service.h"
#include "store/receiver_slot.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QVariantMap>

namespace SoftBus::Protocol {
struct IdentifyInfo;
}

namespace KRelvane::Device {

/// A near-field device query, handed back to its receiver together with the answer.
struct QueryNearfieldCallback
{
    QPointer<QObject> receiver;
    QString slot;
    QString msgId;
    QString filePath;
    QString taskId;
    qint64 fileSize = 0;
    qint32 msgType = 0;
    bool overSizeLimit = false;
};

/// Answers the pages' questions about the user's devices, and keeps what the cloud says about them
/// in the store. Lives on the GUI thread.
///
/// A query returns whether it was issued; only then does an answer come to the named slot.
class KDeviceMgr : public QObject
{
    Q_OBJECT

public:
    KDeviceMgr();

    SoftBus::Protocol::IdentifyInfo currentDevice() const;

    /// Answers `slot(bool success, KDeviceInfo)`.
    bool queryDeviceInfo(const SoftBus::Protocol::IdentifyInfo& device, QObject* receiver,
                         const QString& slot);
    /// Answers `slot(bool success, QList<KDeviceInfo>)`, by status and then newest first.
    bool queryUserDeviceInfoList(QObject* receiver, const QString& slot);
    /// Answers `slot(bool success, QList<KDeviceInfo>)` with every device seen so far.
    bool queryPastDeviceInfoList(QObject* receiver, const QString& slot);

    /// Calls `slot(QList<KDeviceStatusChange>)` for every change notice.
    void addStatusListener(QObject* receiver, const QString& slot);

public slots:
    void onRelvaneDeviceInfoChange(const QString& json);

private slots:
    void handleQueryDeviceInfoResult(bool success, const QString& requestId,
                                     const DrelIpcResult& result);
    void handleQueryUserDeviceInfoListResult(bool success, const QString& requestId,
                                             const DrelIpcResult& result);
    void handleQueryPastDeviceInfoListResult(int taskId, const QVariantMap& result);
    void handleGetNearFieldDeviceResult(bool success, const QString& requestId,
                                        const DrelIpcResult& result);

private:
    QHash<QString, ReceiverSlot> m_listRequests;
    QHash<QString, ReceiverSlot> m_deviceRequests;
    QHash<int, ReceiverSlot> m_pastRequests;
    QList<ReceiverSlot> m_statusListeners;
    QHash<QString, QueryNearfieldCallback> m_nearFieldQueries;
};

} // namespace KRelvane::Device

Q_DECLARE_METATYPE(KRelvane::Device::QueryNearfieldCallback)
