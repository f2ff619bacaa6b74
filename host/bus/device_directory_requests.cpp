/*
 * Answers requests about devices once routeRequests has claimed their operations. Handlers with a
 * body decode it first, and those that name a device look it up through findFor, which fails the
 * request itself when there is no match. The two that edit a device change a copy and pass it to
 * store, whose result is the time in the answer. A Nats::Error thrown on the way ends in the
 * dispatcher's handle, which fails the request.
 */
#include "host/bus/connection.h"
#include "host/bus/device_directory.h"
#include "host/bus/dispatcher.h"
#include "host/bus/nats/session.h"
#include "host/bus/presence.h"
#include "records/operations.h"

#include <QDateTime>

namespace Bus {

using namespace SoftBus::Protocol;

namespace {

template<typename Data>
void succeed(const Request& request, const Data& data)
{
    request.finish(DeviceResponse<Data>{.code = 0, .msg = "ok", .data = data}.toQString());
}

} // namespace

void DeviceDirectory::routeRequests()
{
    m_dispatcher.route(Operations::GetDeviceList, this, &DeviceDirectory::onGetList);
    m_dispatcher.route(Operations::GetDevice, this, &DeviceDirectory::onGet);
    m_dispatcher.route(Operations::DeleteDevice, this, &DeviceDirectory::onDelete);
    m_dispatcher.route(Operations::AddDeviceAbility, this, &DeviceDirectory::onAddAbility);
    m_dispatcher.route(Operations::RenameDevice, this, &DeviceDirectory::onRename);
    m_dispatcher.route(Operations::GetCurrentDevice, this,
                       [this](const Request& request) { succeed(request, self()); });
    m_dispatcher.route(Operations::QueryOnline, this, [this](const Request& request) {
        request.finish(OnlineReply{.online = connection().isOnline()}.toQString());
    });
}

void DeviceDirectory::onGetList(const Request& request)
{
    const auto query = request.read<DeviceListRequest>();
    if (!query)
        return;
    ensureJoined();

    DeviceInfoList list;
    for (const DeviceInfo& device : all()) {
        // The two filters are independent: with status Any and an empty appId every device is
        // listed, with both set a device must match both.
        if ((query->status == DeviceStatus::Any || query->status == device.status)
            && (query->appId.isEmpty() || query->appId == device.identifyInfo.appId))
            list.devices.append(device);
    }
    succeed(request, list);
}

void DeviceDirectory::onGet(const Request& request)
{
    const auto id = request.read<DeviceId>();
    if (const auto device = id ? findFor(request, *id) : std::nullopt)
        succeed(request, *device);
}

void DeviceDirectory::onDelete(const Request& request)
{
    const auto id = request.read<DeviceId>();
    if (!id || !findFor(request, *id))
        return;
    // Refused before anything is removed, so a device cannot delete its own record.
    if (id->deviceId == m_settings.deviceId)
        return request.fail(Failure::BadRequest);

    // The stored record goes first: if this throws, neither adopt nor the announcement runs.
    Nats::remove(m_records, Nats::token(id->deviceId));
    adopt(id->deviceId, std::nullopt);
    m_presence->announceChange(id->deviceId);
    succeed(request, LastModifiedTime{quint64(QDateTime::currentSecsSinceEpoch())});
}

void DeviceDirectory::onAddAbility(const Request& request)
{
    const auto ability = request.read<AbilityInfo>();
    if (!ability)
        return;
    ensureJoined();

    DeviceInfo device = self();
    QList<AbilityInfo>& abilities = device.abilityInfo;
    // Abilities are keyed by action: a known action has its entry replaced in place, a new one is
    // appended, so repeating a request adds no duplicate.
    const auto same = std::ranges::find(abilities, ability->action, &AbilityInfo::action);
    if (same == abilities.end())
        abilities.append(*ability);
    else
        *same = *ability;
    succeed(request, LastModifiedTime{store(device)});
}

void DeviceDirectory::onRename(const Request& request)
{
    const auto renaming = request.read<RenameDeviceRequest>();
    auto device = renaming ? findFor(request, renaming->device) : std::nullopt;
    if (!device)
        return;
    // Trimming comes before the check, so "  Desk " is stored as "Desk" and a name of blanks alone
    // is a bad request.
    device->identifyInfo.deviceName = QString::fromStdString(renaming->name).trimmed();
    if (device->identifyInfo.deviceName.isEmpty())
        return request.fail(Failure::BadRequest);
    succeed(request, LastModifiedTime{store(*device)});
}

std::optional<DeviceInfo> DeviceDirectory::findFor(const Request& request, const DeviceId& id)
{
    ensureJoined();
    auto device = find(id.deviceId);
    // The whole short form must match, so a known deviceId with other identifying fields that
    // differ counts as not found.
    if (device && device->identifyInfo.shortForm() == id)
        return device;
    request.fail(Failure::NotFound);
    return std::nullopt;
}

} // namespace Bus
