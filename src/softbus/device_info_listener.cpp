/*
 * Passes the proxy's online and device notices on as Qt signals; replyTo() ties both callbacks to
 * this object. The codes are dropped.
 */
#include "softbus/device_info_listener.h"

#include "softbus/communicator_proxy.h"
#include "softbus/reply_to.h"

namespace SoftBus::Business {

KDeviceInfoListener::KDeviceInfoListener(QObject* parent)
    : QObject(parent)
{
    // Queued connections can carry the status only once its type is registered.
    qRegisterMetaType<KStatusMsg>();

    KCommunicatorProxy& proxy = KCommunicatorProxy::instance();
    proxy.listenCurrentDeviceOnlineChange(
        replyTo(this, [this](int, bool online) { emit listenCurrentDeviceOnlineChange(online); }));
    proxy.listenDeviceInfoChange(replyTo(
        this, [this](int, const KStatusMsg& status) { emit listenDeviceInfoChange(status); }));
}

} // namespace SoftBus::Business
