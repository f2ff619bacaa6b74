#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>

/// The host's record of the signed-in user.
struct KCloudUserInfo
{
    QString userId;
    QString sessionId; ///< A secret: never logged.
    QString userDataDir;
};

/// The host's answer to a cloud IPC call. Each method defines its own keys.
struct DrelIpcResult
{
    int state = 0; ///< 0 means success.
    QMap<QString, QString> values;
};
Q_DECLARE_METATYPE(DrelIpcResult)

/// Emits what the cloud says unasked.
class KDrelEventObject : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    /// "act=broadcast&" followed by key=value items.
    void signal_broadcast(const QString& text);
    /// The IPC link is up again; whatever was registered over the old one is forgotten.
    void SocketConnected();
};

/// The host's cloud service. Every operation may be called from any thread.
class KCloudSvrProxy : public QObject
{
    Q_OBJECT

public:
    explicit KCloudSvrProxy(QObject* parent = nullptr);

    /// Starts an IPC call and returns its request id, which is empty when the call was not issued.
    /// The argument has to live only for the duration of this function. The reply comes later, on
    /// the receiver's thread, as `replySlot(bool success, QString requestId, DrelIpcResult)`.
    virtual QString callMethod(const QString& method, QGenericArgument argument, QObject* receiver,
                               const QString& replySlot) = 0;

    virtual bool isLogin() const = 0;
    virtual void getUserInfo(KCloudUserInfo* info) const = 0;
    virtual QVariantMap getPrivilegeInfoMap(int privilege, bool refresh) const = 0;

    KDrelEventObject* drelEventObject() const { return m_events; }

signals:
    void loginStatusChanged();

private:
    KDrelEventObject* const m_events;
};
