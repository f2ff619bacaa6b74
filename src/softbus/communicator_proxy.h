#pragma once

#include "records/device_operations.h"
#include "records/discovery.h"
#include "records/message_replies.h"
#include "records/message_requests.h"
#include "records/near_field.h"
#include "records/operations.h"
#include "softbus/callbacks.h"

#include <memory>

namespace SoftBus::Business {

class IKCommunicator;

/// The module's one way to the soft bus, used from any thread.
///
/// Callbacks run on the transport's threads, and may call the proxy again; replyTo() brings them
/// home. Requests return Error::Success, or Error::NotIssued when their callback will never run.
class KCommunicatorProxy
{
public:
    using DeviceReply = Reply<Protocol::DeviceResponse<Protocol::DeviceInfo>>;
    using DeviceListReply = Reply<Protocol::DeviceResponse<Protocol::DeviceInfoList>>;
    using DeviceChangeReply = Reply<Protocol::DeviceResponse<Protocol::LastModifiedTime>>;

    /// The first call chooses the transport, on a thread that must run an event loop.
    static KCommunicatorProxy& instance();

    /// The callback hears every reply, until it answers Dead or a reply is marked done.
    int send(const CommunicationContent& request, ContentCallback callback);

    // Listeners. Their registrations are made again when the host's link comes back.
    int listenMessage(const Operation& operation, ContentCallback callback);
    int listenMsg(const std::string& action, Listener<Protocol::KMsg> callback);
    int listenOfflineMsgNotice(const std::string& action,
                               Listener<Protocol::UnreadNumItem> callback);
    int listenFileTaskInfo(const std::string& action, Listener<Protocol::KFileTaskInfo> callback);
    int listenDeviceInfoChange(Listener<Protocol::NoticeStatus> callback);
    int listenCurrentDeviceOnlineChange(Listener<bool> callback);
    int listenDiscoverServiceSearch(const std::string& serviceName,
                                    Listener<Protocol::DiscoverServiceInfoResult> callback);
    int appendDeviceAbility(const Protocol::AbilityInfo& ability, DeviceChangeReply callback);
    void reRegisterListen();

    // Devices
    int isDeviceOnline(Reply<bool> callback);
    int getDeviceInfoList(int deviceStatus, DeviceListReply callback);
    int getDeviceInfo(const Protocol::DeviceId& device, DeviceReply callback);
    int getCurrentDeviceInfo(DeviceReply callback);
    int deleteDeviceInfo(const Protocol::DeviceId& device, DeviceChangeReply callback);
    int renameDevice(const Protocol::DeviceId& device, const std::string& newName,
                     DeviceChangeReply callback);

    // Messages
    /// A message that may be sent again names its cloud id as the task id, under which the soft
    /// bus keeps it once.
    int sendMsg(const Protocol::SendMsgRequest& request, Reply<Protocol::AckMsg> callback,
                qint64 taskId = Protocol::Internal::noTaskId);
    int handleMsg(const Protocol::HandleMsgRequest& request, Reply<Protocol::AckProcess> callback);
    int queryOfflineMsg(const Protocol::QueryOfflineMsgRequest& request,
                        Reply<Protocol::RecvUnread> callback);

    // Near field
    int pingNearFieldDevice(const QList<Protocol::DeviceInfo>& devices, int timeout,
                            Reply<Protocol::PingNearFieldResult> callback);
    int recoverTaskByOwnerId(const std::string& ownerId, bool isSender,
                             const Protocol::DeviceInfo& device, Reply<bool> callback);
    int resumeTaskByOwnerId(const std::string& ownerId);
    int pauseTaskByOwnerId(const std::string& ownerId);
    int cancelTaskByOwnerId(const std::string& ownerId);
    int discoverServiceSearch(const Protocol::DiscoverServiceInfo& info, Reply<quint64> callback);

private:
    struct Registry;

    KCommunicatorProxy();
    ~KCommunicatorProxy();

    static std::unique_ptr<IKCommunicator> createCommunicator();
    static int queryOnline(IKCommunicator& transport, Reply<bool> callback);

    void registerDispatcher(const Operation& operation);
    int registerOfflineMsgNotice(const std::string& action);
    int registerFileTaskListen(const std::string& action);
    int registerDeviceAbility(const Protocol::AbilityInfo& ability, DeviceChangeReply callback);

    const std::shared_ptr<IKCommunicator> m_transport;
    /// Shared with the callbacks that the core module holds, since it may outlive the proxy.
    const std::shared_ptr<Registry> m_registry;
};

} // namespace SoftBus::Business

using SoftBus::Business::KCommunicatorProxy;
