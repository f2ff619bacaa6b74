#pragma once

#include "sdk/app/cloud_service.h"
#include "softbus/communicator.h"
#include "softbus/listener_table.h"

#include <optional>

namespace SoftBus::Ipc {
struct Event;
}

namespace SoftBus::Business {

/// The transport through the host's cloud service: requests go out as IPC calls, and replies come
/// back as broadcasts. Callbacks run on the thread that made the proxy.
class KCommunicatorIpc : public QObject, public IKCommunicator
{
    Q_OBJECT

public:
    KCommunicatorIpc();

    int send(const CommunicationContent& request, ContentCallback callback) override;
    int listenMessage(const Operation& operation, ContentCallback callback) override;

private slots:
    void ipc_send(bool success, const QString& requestId, const DrelIpcResult& result);
    void ipc_listenMessage(bool success, const QString& requestId, const DrelIpcResult& result);
    void ipc_reRegisterListen(bool, const QString&, const DrelIpcResult&) {}
    void reRegisterListen();
    void onNotifyBroadcast(const QString& text);

private:
    /// A request or a registration that is still open.
    struct Pending
    {
        Operation operation;
        ContentCallback callback;
        bool isRegistration = false; ///< The proxy makes it again after a reconnection.
    };

    int callIpc(const QString& method, QMap<QString, QString> params, Pending pending);
    std::optional<Pending> takeAccepted(bool success, const QString& requestId, int state);
    void deliverReply(const Ipc::Event& event);
    void deliverNotice(const Ipc::Event& event);

    std::recursive_mutex m_mutex; ///< Guards m_pending; the rest belongs to the object's thread.
    std::map<QString, Pending> m_pending;
    std::map<qint64, std::shared_ptr<Pending>> m_taskCallbacks;
    ListenerTable<Operation, CommunicationContent> m_listeners;
};

} // namespace SoftBus::Business
