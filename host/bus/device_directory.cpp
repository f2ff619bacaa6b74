/*
 * Keeps a local copy of the user's device records in step with the server's bucket and turns
 * differences into notices for the clients. On a connection join() opens the bucket and the
 * presence channel, registers this device and reconciles the two lists; leave() drops both and
 * marks the devices offline. These paths change the copy through adopt(), which works out the
 * status itself, while store() also writes the record and announces it.
 */
#include "host/bus/device_directory.h"

#include "host/bus/connection.h"
#include "host/bus/dispatcher.h"
#include "host/bus/nats/session.h"
#include "host/bus/presence.h"
#include "host/bus/random.h"
#include "records/operations.h"

#include <QDateTime>
#include <QSysInfo>

namespace Bus {

using namespace SoftBus::Protocol;

namespace {

constexpr char presenceSubject[] = "presence";
constexpr int secretBytes = 32;

/// The `type` of a device-change notice.
enum class Change { CameOnline = 1, WentOffline, Updated, Removed };

// A device seen for the first time counts as a change of status, so a new record that is offline
// gives WentOffline. A device renamed while it stays online gives Updated.
Change changeBetween(const std::optional<DeviceInfo>& before,
                     const std::optional<DeviceInfo>& after)
{
    if (!after)
        return Change::Removed;
    if (before && before->status == after->status)
        return Change::Updated;
    return isOnline(*after) ? Change::CameOnline : Change::WentOffline;
}

DeviceInfo describeThisDevice(const Settings& settings)
{
    return {.identifyInfo = {appId, settings.userId, settings.deviceId, settings.deviceName},
            .abilityInfo = {{.action = queueName, .version = 1}},
            .clientInfo = {.version = settings.version, .type = "pc"},
            // The name that the device gave itself, to tell a new one from a renaming by the user.
            .ext = settings.deviceName,
            .osInfo = {QSysInfo::kernelType(), QSysInfo::productVersion(), QSysInfo::productType()},
            .status = DeviceStatus::Offline,
            .registerTime = quint64(QDateTime::currentSecsSinceEpoch())};
}

} // namespace

DeviceDirectory::DeviceDirectory(const Settings& settings, Dispatcher& dispatcher,
                                 Connection& connection)
    : ServerService(connection)
    , m_settings(settings)
    , m_dispatcher(dispatcher)
    , m_devices{{settings.deviceId, describeThisDevice(settings)}}
{
    routeRequests();
}

DeviceDirectory::~DeviceDirectory() = default;

QList<DeviceInfo> DeviceDirectory::all() const
{
    const std::lock_guard lock(m_mutex);
    return m_devices.values();
}

std::optional<DeviceInfo> DeviceDirectory::find(const QString& deviceId) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_devices.find(deviceId);
    return found == m_devices.end() ? std::nullopt : std::optional(*found);
}

DeviceInfo DeviceDirectory::self() const
{
    const std::lock_guard lock(m_mutex);
    return m_devices[m_settings.deviceId];
}

void DeviceDirectory::setNearFieldAddress(const QString& ip, int port)
{
    const NetInfo address{.type = "tcp", .ip = ip, .port = port, .ports = {port}};
    // The record is read when the update runs, not when it is queued, so it includes changes made
    // in between. While offline only the local copy changes; registerSelf() writes it out on the
    // next connection.
    const auto update = [this, address] {
        DeviceInfo device = self();
        device.netInfo = address;
        adopt(m_settings.deviceId, device);
        if (m_presence)
            attempt([&] { store(device); });
    };
    QMetaObject::invokeMethod(this, update, Qt::QueuedConnection);
}

QByteArray DeviceDirectory::nearFieldSecret() const
{
    const std::lock_guard lock(m_mutex);
    return m_secret;
}

// Runs on the caller's thread, so it takes the session from the connection and leaves m_presence
// alone. Core calls it before stopping the connection, as the message needs a live session.
void DeviceDirectory::sayGoodbye()
{
    if (!connection().isOnline())
        return;
    attempt([this] {
        Presence::sayGoodbye(*connection().session(), connection().subject(presenceSubject),
                             m_settings.deviceId);
    });
}

void DeviceDirectory::join(const std::shared_ptr<Nats::Session>& session)
{
    const QByteArray secret = Nats::putIfAbsent(session->bucket(connection().storeName("secrets")),
                                                "near-field", randomBytes(secretBytes));
    m_localAddress = session->localAddress();
    m_records = session->bucket(connection().storeName("devices"));
    // Listening begins before the records are read, so that no change falls between the two.
    m_presence = std::make_unique<Presence>(session, connection().subject(presenceSubject),
                                            m_settings.deviceId);
    connect(m_presence.get(), &Presence::changed, this,
            [this](const QString& deviceId) { attempt([&] { refresh(deviceId); }); });
    registerSelf();

    // Known devices come first, so that those deleted meanwhile disappear, then the records not
    // known yet. With this device and B known, and this device and C in the bucket, B is removed
    // and C added.
    for (const DeviceInfo& known : all())
        refresh(known.identifyInfo.deviceId);
    for (const QByteArray& key : Nats::keys(m_records)) {
        if (const auto device = fetch(key); device && !find(device->identifyInfo.deviceId))
            adopt(device->identifyInfo.deviceId, device);
    }

    // Locked only now, as the mutex is not recursive and adopt() takes it in the loops above.
    const std::lock_guard lock(m_mutex);
    m_secret = secret;
}

void DeviceDirectory::onJoined()
{
    m_presence->greet();
    emit joined(m_localAddress);
}

void DeviceDirectory::leave()
{
    // Without a presence object adopt() counts every device as offline, this one too, so this has
    // to come before the loop.
    m_presence.reset();
    m_records.reset();
    for (const DeviceInfo& device : all())
        adopt(device.identifyInfo.deviceId, device);
}

// Gives nothing when the record is absent, does not parse, or lies under a key that does not match
// the device id inside it.
std::optional<DeviceInfo> DeviceDirectory::fetch(const QByteArray& key) const
{
    const auto text = Nats::get(m_records, key);
    DeviceInfo device;
    if (!text || !device.load(text->toStdString())
        || Nats::token(device.identifyInfo.deviceId) != key)
        return std::nullopt;
    return device;
}

void DeviceDirectory::registerSelf()
{
    DeviceInfo device = self();
    if (const auto earlier = fetch(Nats::token(m_settings.deviceId))) {
        device.registerTime = earlier->registerTime;
        // If the earlier record has ext pc-a and the name Desk, Desk is kept while the device
        // still calls itself pc-a. Once it calls itself pc-b, that name replaces Desk.
        if (earlier->ext == device.ext)
            device.identifyInfo.deviceName = earlier->identifyInfo.deviceName;
    }
    store(device);
}

quint64 DeviceDirectory::store(DeviceInfo device)
{
    const QString deviceId = device.identifyInfo.deviceId;
    device.lastModifiedTime = QDateTime::currentSecsSinceEpoch();
    // The write comes first: if it throws, nothing is adopted or announced, and a device that
    // hears the announcement can already read the new record.
    Nats::put(m_records, Nats::token(deviceId), QByteArray::fromStdString(device.toJsonString()));
    adopt(deviceId, device);
    m_presence->announceChange(deviceId);
    return device.lastModifiedTime;
}

void DeviceDirectory::refresh(const QString& deviceId)
{
    const auto device = fetch(Nats::token(deviceId));
    // A device that runs stays itself; it registers again on its next connection.
    if (device || deviceId != m_settings.deviceId)
        adopt(deviceId, device);
}

void DeviceDirectory::adopt(const QString& deviceId, std::optional<DeviceInfo> device)
{
    const bool online =
        m_presence && (deviceId == m_settings.deviceId || m_presence->isPresent(deviceId));
    if (device)
        device->status = online ? DeviceStatus::Online : DeviceStatus::Offline;
    const std::optional<DeviceInfo> before = find(deviceId);
    // Compared after the status is set, so a change of presence alone gets through while an
    // unchanged record stays silent.
    if (device == before)
        return;
    {
        const std::lock_guard lock(m_mutex);
        if (device)
            m_devices[deviceId] = *device;
        else
            m_devices.remove(deviceId);
    }

    // A removed device is named from its former record. One of the two is there, since two empty
    // ones are equal and have returned above. The mutex is free again by now, so listeners can
    // call all() or find().
    const NoticeStatusItem item{.identifyInfo = (device ? device : before)->identifyInfo,
                                .type = static_cast<int>(changeBetween(before, device))};
    m_dispatcher.notify(Operations::DeviceChangeNotice,
                        NoticeStatus{.devices = {item}}.toQString());
    emit changed();
}

} // namespace Bus
