#include "tasks/near_field_toast.h"

#include "manager/relvane_manager.h"
#include "messaging/softbuss_notice.h"
#include "records/enums.h"
#include "records/near_field.h"
#include "records/transfer_data.h"
#include "sdk/runtime/json_helper.h"
#include "utils/host.h"
#include "utils/system.h"

using KSoftBussRelvane::Protocol::TransferData;
using SoftBus::Protocol::NearFieldFileTaskNotice;

namespace {

/// What the suite needs to open the file; empty unless the sender picked this PC.
QString sendToMyDeviceText(TransferData data, const NearFieldFileTaskNotice& notice,
                           const QString& msgId)
{
    if (!data.selectedDeviceIds.contains(KUtils::getDeviceId()))
        return {};
    data.body = notice.filePath;
    const QByteArray encoded = data.toQString().toUtf8().toBase64(QByteArray::OmitTrailingEquals);
    return JsonHelper::convertQJsonToString({{"data", QString::fromLatin1(encoded)},
                                             {"fromAppId", notice.appId},
                                             {"fromUserId", notice.userId},
                                             {"fromDeviceId", notice.deviceId},
                                             {"msgId", msgId}});
}

} // namespace

void toastNearFieldReceive(const NearFieldFileTaskNotice& notice, const QString& msgId,
                           std::optional<KRelvane::Msg::KMsg> newMsg)
{
    KTransferSoftbussNotice* toasts = KRelvaneMgr::softbussNotice();
    TransferData data;
    if (!data.loadQString(notice.bodyContent)
        || data.sendSource != toNumber(FuncSource::SendToMyDevice)) {
        if (newMsg && toasts)
            toasts->showRightBottomToast({*newMsg});
        return;
    }

    const QString text = sendToMyDeviceText(data, notice, msgId);
    if (KUtils::isSolvaInstanceExist()) {
        KRelvaneMgr* manager = KRelvaneMgr::instance();
        if (manager && !text.isEmpty())
            manager->broadcastSendMyDeviceMsg(text);
    } else if (newMsg && toasts) {
        newMsg->funcSource = FuncSource::SendToMyDevice;
        toasts->showRightBottomToast({*newMsg});
        if (!text.isEmpty())
            toasts->setSendMyDeviceToastText(text);
    }
}
