/*
 * Passes device queries to the cloud host or the store and brings each answer back to the slot
 * that asked. A query keeps its requester in a hash under the id of the request, and the matching
 * handler takes it out by that id. Cloud answers are checked and parsed by valueOf() and
 * responseOf(), and the devices in them are posted to the store before the requester hears of
 * them. Change notices belong to no request and go to the registered listeners.
 */
#include "store/device_manager.h"

#include "manager/relvane_manager.h"
#include "records/device_operations.h"
#include "records/status.h"
#include "utils/cloud_ipc.h"
#include "utils/host.h"
#include "utils/log.h"
#include "utils/names.h"

#include <algorithm>
#include <optional>

namespace KRelvane::Device {

namespace Protocol = SoftBus::Protocol;

namespace {

const QString logTag = "KRelvane::Device::KDeviceMgr::";

// An empty id means that nothing was issued, so no requester is kept and the caller learns not to
// expect an answer. The entry has to exist before the answer comes, since the handlers drop ids
// they do not know.
bool keepIfIssued(QHash<QString, ReceiverSlot>& pending, const QString& requestId,
                  const ReceiverSlot& requester)
{
    if (!requestId.isEmpty())
        pending.insert(requestId, requester);
    return !requestId.isEmpty();
}

/// One value of the host's answer; when there is none, the log says why.
std::optional<QString> valueOf(bool success, const DrelIpcResult& result, const QString& key,
                               const char* caller)
{
    // The call itself and the state inside the result can fail separately; only state 0 counts as
    // success.
    if (!success || result.state != 0) {
        KUtils::logWarning(
            QString("request error success:%1 state:%2").arg(success).arg(result.state),
            logTag + caller);
        return std::nullopt;
    }
    if (!result.values.contains(key)) {
        KUtils::logWarning("request error response is null", logTag + caller);
        return std::nullopt;
    }
    return result.values[key];
}

template<typename Data>
std::optional<Data> responseOf(bool success, const DrelIpcResult& result, const char* caller)
{
    const std::optional<QString> text = valueOf(success, result, "response", caller);
    Protocol::StatusInfo status;
    Protocol::DeviceResponse<Data> response;
    // The order matters: the text may be read only once it is known to exist, and the data is
    // loaded only after the status in the same text reports success.
    if (!text || !status.loadQString(*text) || !status.isSuccess()
        || !response.loadDataFirst(*text))
        return std::nullopt;
    return response.data;
}

// Leaves registerTime at its default; toSortedList() fills it in, as its sorting needs it.
KDeviceInfo toDeviceInfo(const Protocol::DeviceInfo& device)
{
    return {.appId = device.identifyInfo.appId,
            .userId = device.identifyInfo.userId,
            .deviceId = device.identifyInfo.deviceId,
            .deviceName = device.identifyInfo.deviceName,
            .deviceType = device.clientInfo.type,
            .osType = device.osInfo.type,
            .status = device.status};
}

QList<KDeviceInfo> toSortedList(const Protocol::DeviceInfoList& list)
{
    QList<KDeviceInfo> devices;
    for (const Protocol::DeviceInfo& device : list.devices) {
        devices.append(toDeviceInfo(device));
        devices.last().registerTime = static_cast<qint32>(device.registerTime);
    }
    // Lower status first, then the later registration. Devices with (status, time) of (1, 100),
    // (0, 50) and (0, 80) come out as (0, 80), (0, 50), (1, 100), and full ties keep the host's
    // order.
    std::stable_sort(
        devices.begin(), devices.end(), [](const KDeviceInfo& a, const KDeviceInfo& b) {
            return a.status != b.status ? a.status < b.status : a.registerTime > b.registerTime;
        });
    return devices;
}

// Posts without a receiver, so the outcome of the write is not reported, and without a storage the
// value is simply not kept.
void store(StoreTask task, const char* key, const auto& value)
{
    if (KStorage* storage = KRelvaneMgr::storage())
        storage->postTask(task, {{key, QVariant::fromValue(value)}});
}

} // namespace

KDeviceMgr::KDeviceMgr()
{
    // The short names let an answer reach a slot however it spells its parameter's type.
    qRegisterMetaType<KDeviceInfo>("KDeviceInfo");
    qRegisterMetaType<KDeviceStatusChange>("KDeviceStatusChange");
    qRegisterMetaType<QList<KDeviceInfo>>("QList<KDeviceInfo>");
    qRegisterMetaType<QList<KDeviceStatusChange>>("QList<KDeviceStatusChange>");
    qRegisterMetaType<QueryNearfieldCallback>();
}

Protocol::IdentifyInfo KDeviceMgr::currentDevice() const
{
    return {.appId = KUtils::appId,
            .userId = KUtils::userInfo().userId,
            .deviceId = KUtils::getDeviceId()};
}

bool KDeviceMgr::queryDeviceInfo(const Protocol::IdentifyInfo& device, QObject* receiver,
                                 const QString& slot)
{
    const QString requestId = KUtils::callCloudIpc(
        "getSoftBussDeviceInfo",
        {{"app_id", device.appId}, {"device_id", device.deviceId}, {"user_id", device.userId}},
        this, "handleQueryDeviceInfoResult");
    return keepIfIssued(m_deviceRequests, requestId, {receiver, slot});
}

bool KDeviceMgr::queryUserDeviceInfoList(QObject* receiver, const QString& slot)
{
    const QString requestId = KUtils::callCloudIpc(
        "getSoftBussDeviceList", {{"status", "0"}, {"ability", "1"}, {"app_id", KUtils::appId}},
        this, "handleQueryUserDeviceInfoListResult");
    return keepIfIssued(m_listRequests, requestId, {receiver, slot});
}

bool KDeviceMgr::queryPastDeviceInfoList(QObject* receiver, const QString& slot)
{
    KStorage* storage = KRelvaneMgr::storage();
    if (!storage)
        return false;
    const int taskId = storage->postTask(StoreTask::QueryDeviceDatas, {}, this,
                                         "handleQueryPastDeviceInfoListResult");
    // The result comes through a queued call on this same thread, so it cannot arrive before the
    // requester is entered here. An id of 0 means that the store took no task.
    if (taskId > 0)
        m_pastRequests.insert(taskId, {receiver, slot});
    return taskId > 0;
}

void KDeviceMgr::addStatusListener(QObject* receiver, const QString& slot)
{
    // Entries are not compared, so a listener added twice is called twice. One whose receiver is
    // gone stays in the list, and invoke() skips it.
    m_statusListeners.append({receiver, slot});
}

void KDeviceMgr::onRelvaneDeviceInfoChange(const QString& json)
{
    Protocol::NoticeStatus notice;
    // A notice that cannot be parsed is dropped whole, and no listener is called.
    if (!notice.loadQString(json))
        return;
    QList<KDeviceStatusChange> changes;
    for (const Protocol::NoticeStatusItem& item : std::as_const(notice.devices)) {
        const Protocol::IdentifyInfo& device = item.identifyInfo;
        changes.append({device.appId, device.userId, device.deviceId, item.type});
    }
    // A copy, since a listener may add another.
    for (const ReceiverSlot& listener : QList(m_statusListeners))
        listener.invoke(Q_ARG(QList<KDeviceStatusChange>, changes));
}

void KDeviceMgr::handleQueryDeviceInfoResult(bool success, const QString& requestId,
                                             const DrelIpcResult& result)
{
    if (!m_deviceRequests.contains(requestId))
        return;
    const auto answer = responseOf<Protocol::DeviceInfo>(success, result, __func__);
    const KDeviceInfo device = answer ? toDeviceInfo(*answer) : KDeviceInfo();
    // Posted before the requester is told, so a past-device query made from its slot is queued
    // behind this write.
    if (answer)
        store(StoreTask::InsertDeviceData, StoreKey::deviceInfo, device);
    // take() removes the entry before the slot runs, so the slot may start a new query on the same
    // hash. A failed request still answers, with false and a default device.
    m_deviceRequests.take(requestId).invoke(Q_ARG(bool, answer.has_value()),
                                            Q_ARG(KDeviceInfo, device));
}

void KDeviceMgr::handleQueryUserDeviceInfoListResult(bool success, const QString& requestId,
                                                     const DrelIpcResult& result)
{
    if (!m_listRequests.contains(requestId))
        return;
    const auto answer = responseOf<Protocol::DeviceInfoList>(success, result, __func__);
    const QList<KDeviceInfo> devices = answer ? toSortedList(*answer) : QList<KDeviceInfo>();
    // An empty list is not written, though the requester still gets success when the host's answer
    // was valid.
    if (!devices.isEmpty())
        store(StoreTask::InsertDeviceDatas, StoreKey::deviceInfoList, devices);
    m_listRequests.take(requestId).invoke(Q_ARG(bool, answer.has_value()),
                                          Q_ARG(QList<KDeviceInfo>, devices));
}

void KDeviceMgr::handleQueryPastDeviceInfoListResult(int taskId, const QVariantMap& result)
{
    const auto devices = result[StoreKey::deviceInfoList].value<QList<KDeviceInfo>>();
    // Needs no check for an unknown id: take() then returns an empty ReceiverSlot, whose invoke()
    // does nothing.
    m_pastRequests.take(taskId).invoke(Q_ARG(bool, result[StoreKey::isSuccess].toBool()),
                                       Q_ARG(QList<KDeviceInfo>, devices));
}

void KDeviceMgr::handleGetNearFieldDeviceResult(bool success, const QString& requestId,
                                                const DrelIpcResult& result)
{
    if (!m_nearFieldQueries.contains(requestId))
        return;
    // A failed request becomes an empty string here, and the receiver is still called, so empty
    // text is all it sees of a failure.
    const QString base64 = valueOf(success, result, "devices", __func__).value_or(QString());
    const QString devices = QString::fromUtf8(QByteArray::fromBase64(base64.toLatin1()));
    const QueryNearfieldCallback query = m_nearFieldQueries.take(requestId);
    // Q_ARG passes the type's name as text, and a queued call finds the type by it, so it is spelt
    // as in Q_DECLARE_METATYPE.
    ReceiverSlot{query.receiver, query.slot}.invoke(
        Q_ARG(KRelvane::Device::QueryNearfieldCallback, query), Q_ARG(QString, devices));
}

} // namespace KRelvane::Device
