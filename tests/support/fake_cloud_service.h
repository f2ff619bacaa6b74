#pragma once

#include "sdk/app/cloud_service.h"
#include "sdk/runtime/poster.h"
#include "tests/support/recorder.h"

#include <QHash>

#include <atomic>
#include <functional>

namespace Testing {

/// One call that reached the cloud service; it can be answered at any time, from any thread.
struct CloudCall
{
    QString requestId;
    QString method; ///< For "drelIpcCall" the method inside the record, else the host's method.
    QString nameSpace;
    QMap<QString, QString> args; ///< For the cloud-disk calls, the record's fields by name.

    QObject* receiver = nullptr;
    QString replySlot;
    zvort::Poster poster;

    void reply(const QMap<QString, QString>& values = {}, int state = 0) const;
    /// Answers that the call itself failed.
    void fail() const;
};

/// Records every call and leaves it unanswered, unless the test gave its method a handler.
class FakeCloudService : public KCloudSvrProxy
{
public:
    using Handler = std::function<void(const CloudCall&)>;

    /// Users get their data folders inside `usersDir`.
    explicit FakeCloudService(QString usersDir);

    void signIn(const QString& userId);
    void signOut();
    void broadcast(const QString& text);

    /// The handler runs on the caller's thread, inside callMethod().
    void handle(const QString& method, Handler handler);
    QList<CloudCall> callsOf(const QString& method) const;

    QString callMethod(const QString& method, QGenericArgument argument, QObject* receiver,
                       const QString& replySlot) override;
    bool isLogin() const override;
    void getUserInfo(KCloudUserInfo* info) const override;
    QVariantMap getPrivilegeInfoMap(int, bool) const override { return privileges; }

    Recorder<CloudCall> calls;
    QVariantMap privileges;
    /// While false, calls get an empty request id and are not recorded.
    std::atomic<bool> issuesRequests = true;

private:
    void setUser(const KCloudUserInfo& user);

    const QString m_usersDir;
    std::atomic<int> m_lastRequestId = 0;
    mutable std::mutex m_mutex;
    KCloudUserInfo m_user;
    QHash<QString, Handler> m_handlers;
};

} // namespace Testing
