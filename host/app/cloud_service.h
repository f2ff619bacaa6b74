#pragma once

#include "sdk/app/cloud_service.h"
#include "sdk/runtime/poster.h"

#include <QHash>

#include <atomic>

namespace Host {

/// One cloud IPC call and the way back to its caller. Any thread may answer it, once.
class IpcCall
{
public:
    using Values = QMap<QString, QString>;

    IpcCall(Values arguments, QString requestId, QObject* receiver, const QString& replySlot);

    QString argument(const QString& key) const { return m_arguments.value(key); }

    /// The state 0 means success; any other is a Bus::Failure.
    void answer(int state, const Values& values = {}) const;

private:
    Values m_arguments;
    QString m_requestId;
    QObject* m_receiver;
    QByteArray m_replySlot;
    zvort::Poster m_poster;
};

/// The cloud service of a host whose one user is always signed in. It hands each call to whoever
/// serves its method, on the caller's thread, and refuses the rest.
class CloudService : public KCloudSvrProxy
{
public:
    using Method = std::function<void(const IpcCall& call)>;

    explicit CloudService(KCloudUserInfo user);

    /// Not synchronised: methods are added before the module is loaded. The two cloud-disk calls
    /// go by the name of their host method, with the file id under "fileId".
    void serve(const QString& name, Method method);

    /// Emits the broadcast of one item whose value holds no "&"; any thread.
    void broadcast(const QString& key, const QString& value) const;

    QString callMethod(const QString& method, QGenericArgument argument, QObject* receiver,
                       const QString& replySlot) override;
    bool isLogin() const override { return true; }
    void getUserInfo(KCloudUserInfo* info) const override { *info = m_user; }
    QVariantMap getPrivilegeInfoMap(int, bool) const override { return {}; }

private:
    const KCloudUserInfo m_user;
    QHash<QString, Method> m_methods;
    std::atomic<quint64> m_lastRequestId = 0;
};

} // namespace Host
