#pragma once

#include "host/bus/nats/handles.h"
#include "host/bus/server_service.h"
#include "host/bus/settings.h"
#include "records/bus_device.h"
#include "records/device_operations.h"

#include <QMap>

#include <mutex>
#include <optional>

namespace Bus {

class Dispatcher;
class Presence;
class Request;

using SoftBus::Protocol::DeviceInfo;

/// The `status` of a device record.
namespace DeviceStatus {
inline constexpr int Any = 0; ///< In a request for the list.
inline constexpr int Online = 1;
inline constexpr int Offline = 2;
} // namespace DeviceStatus

inline bool isOnline(const DeviceInfo& device)
{
    return device.status == DeviceStatus::Online;
}

/// The user's devices: their records, which lie in a bucket, and whether each is online.
///
/// It lives on the core's cloud thread. Any thread may call the public functions, which never
/// wait for the server.
class DeviceDirectory : public ServerService
{
    Q_OBJECT

public:
    DeviceDirectory(const Settings& settings, Dispatcher& dispatcher, Connection& connection);
    ~DeviceDirectory() override;

    /// This device is among them.
    QList<DeviceInfo> all() const;
    std::optional<DeviceInfo> find(const QString& deviceId) const;
    DeviceInfo self() const;

    /// Puts the address into this device's record, now and after every reconnection.
    void setNearFieldAddress(const QString& ip, int port);

    /// The key that the user's devices share, which is never logged or shown. Empty until the
    /// first `joined()`.
    QByteArray nearFieldSecret() const;

    void sayGoodbye();

signals:
    /// After every connection. `localAddress` is how this machine reaches the server.
    void joined(const QString& localAddress);
    void changed();

private:
    void join(const std::shared_ptr<Nats::Session>& session) override;
    void onJoined() override;
    void leave() override;

    std::optional<DeviceInfo> fetch(const QByteArray& key) const;
    void registerSelf();
    /// Writes the record and tells everyone; returns its new modification time.
    quint64 store(DeviceInfo device);
    /// Brings the local copy of one record up to date with the server.
    void refresh(const QString& deviceId);
    /// Replaces the local copy, and tells the clients when that changes anything.
    void adopt(const QString& deviceId, std::optional<DeviceInfo> device);

    // device_directory_requests.cpp
    void routeRequests();
    void onGetList(const Request& request);
    void onGet(const Request& request);
    void onDelete(const Request& request);
    void onAddAbility(const Request& request);
    void onRename(const Request& request);
    /// The device that a request names. When there is none, the request is answered so.
    std::optional<DeviceInfo> findFor(const Request& request,
                                      const SoftBus::Protocol::DeviceId& id);

    const Settings& m_settings;
    Dispatcher& m_dispatcher;
    Nats::Bucket m_records;
    std::unique_ptr<Presence> m_presence;
    QString m_localAddress;

    mutable std::mutex m_mutex; ///< Guards the two members below.
    QMap<QString, DeviceInfo> m_devices;
    QByteArray m_secret;
};

} // namespace Bus
