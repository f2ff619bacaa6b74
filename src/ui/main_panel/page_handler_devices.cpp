#include "ui/main_panel/page_handler.h"

#include "manager/relvane_manager.h"
#include "records/identity.h"
#include "ui/device_json.h"
#include "ui/page_call.h"
#include "ui/page_events.h"
#include "utils/cloud_ipc.h"

using namespace KRelvane::Device;

namespace {

QJsonObject listPayload(bool success, const QList<KDeviceInfo>& devices)
{
    return {{"isSuccess", success}, {"deviceInfoList", deviceInfoListToJson(devices)}};
}

} // namespace

void KRelvaneJsHandle::queryUserDeviceInfoList(KxWebViewJSContext& context)
{
    PageCall call(context);
    if (KDeviceMgr* devices = KRelvaneMgr::deviceMgr())
        call.setResult(devices->queryUserDeviceInfoList(this, "handleQueryDeviceInfoListResult"));
}

void KRelvaneJsHandle::queryDeviceInfo(KxWebViewJSContext& context)
{
    PageCall call(context);
    const SoftBus::Protocol::IdentifyInfo device{.appId = call.text("appId"),
                                                 .userId = call.text("userId"),
                                                 .deviceId = call.text("deviceId")};
    if (KDeviceMgr* devices = KRelvaneMgr::deviceMgr())
        call.setResult(devices->queryDeviceInfo(device, this, "handleQueryDeviceInfoResult"));
}

void KRelvaneJsHandle::queryPastDeviceInfoList(KxWebViewJSContext& context)
{
    PageCall call(context);
    if (KDeviceMgr* devices = KRelvaneMgr::deviceMgr())
        call.setResult(
            devices->queryPastDeviceInfoList(this, "handleQueryPastDeviceInfoListResult"));
}

void KRelvaneJsHandle::addMobileDevice(KxWebViewJSContext& context)
{
    // The host takes the flag as the character with code 1, not as the digit.
    const QString requestId =
        KUtils::callCloudIpc("showAddMobileDeviceDlg", {{"taskbarIcon", "\x01"}});
    PageCall(context).setResult(!requestId.isEmpty());
}

void KRelvaneJsHandle::handleQueryDeviceInfoListResult(bool success,
                                                       const QList<KDeviceInfo>& devices)
{
    sendPageEvent(PageEvent::userDevices, listPayload(success, devices));
}

void KRelvaneJsHandle::handleQueryDeviceInfoResult(bool success, const KDeviceInfo& device)
{
    sendPageEvent(PageEvent::deviceInfo,
                  QJsonObject{{"isSuccess", success}, {"deviceInfo", deviceInfoToJson(device)}});
}

void KRelvaneJsHandle::handleQueryPastDeviceInfoListResult(bool success,
                                                           const QList<KDeviceInfo>& devices)
{
    sendPageEvent(PageEvent::pastDevices, listPayload(success, devices));
}
