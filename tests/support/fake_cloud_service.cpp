#include "tests/support/fake_cloud_service.h"

#include "records/drel_types.h"

#include <QDir>

namespace Testing {

namespace {

QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

CloudCall decode(const QString& hostMethod, QGenericArgument argument)
{
    using namespace ulvex::drel;
    const QByteArray type = argument.name();
    CloudCall call{.method = hostMethod};
    if (hostMethod == "drelIpcCall" && type == "DrelIpcArg") {
        const auto& arg = *static_cast<const DrelIpcArg*>(argument.data());
        call.method = text(arg.method);
        call.nameSpace = text(arg.nameSpace);
        for (const auto& [key, value] : arg.argMap)
            call.args.insert(text(key), text(value));
    } else if (hostMethod == "openCloudDisk" && type == "OpenCloudDiskArg") {
        const auto& arg = *static_cast<const OpenCloudDiskArg*>(argument.data());
        call.args = {{"fileId", text(arg.fileId)},
                     {"groupId", text(arg.groupId)},
                     {"openFrom", text(arg.openFrom)}};
    } else if (hostMethod == "openVirtualCloudDisk" && type == "OpenVirtualCloudDiskArg") {
        const auto& arg = *static_cast<const OpenVirtualCloudDiskArg*>(argument.data());
        call.args = {{"userId", text(arg.userId)},
                     {"openFrom", text(arg.openFrom)},
                     {"fileId", text(arg.fileId)},
                     {"cloudPath", text(arg.cloudPath)},
                     {"createWhenNoExists", arg.createWhenNoExists ? "true" : "false"},
                     {"entryIdentifier", text(arg.entryIdentifier)}};
    } else {
        qFatal("No host method %s takes a %s", qPrintable(hostMethod), type.constData());
    }
    return call;
}

void answer(const CloudCall& call, bool success, const DrelIpcResult& result)
{
    call.poster.post([=] {
        if (!QMetaObject::invokeMethod(call.receiver, qPrintable(call.replySlot),
                                       Q_ARG(bool, success), Q_ARG(QString, call.requestId),
                                       Q_ARG(DrelIpcResult, result)))
            qFatal("The receiver has no reply slot %s", qPrintable(call.replySlot));
    });
}

} // namespace

void CloudCall::reply(const QMap<QString, QString>& values, int state) const
{
    answer(*this, true, {state, values});
}

void CloudCall::fail() const
{
    answer(*this, false, {});
}

FakeCloudService::FakeCloudService(QString usersDir)
    : m_usersDir(std::move(usersDir))
{
}

void FakeCloudService::signIn(const QString& userId)
{
    const QString dataDir = m_usersDir + '/' + userId;
    QDir().mkpath(dataDir);
    setUser({userId, "sid-" + userId, dataDir});
}

void FakeCloudService::signOut()
{
    setUser({});
}

void FakeCloudService::setUser(const KCloudUserInfo& user)
{
    {
        const std::lock_guard lock(m_mutex);
        m_user = user;
    }
    emit loginStatusChanged();
}

void FakeCloudService::broadcast(const QString& text)
{
    emit drelEventObject()->signal_broadcast(text);
}

void FakeCloudService::handle(const QString& method, Handler handler)
{
    const std::lock_guard lock(m_mutex);
    m_handlers[method] = std::move(handler);
}

QList<CloudCall> FakeCloudService::callsOf(const QString& method) const
{
    return calls.where([&](const CloudCall& call) { return call.method == method; });
}

QString FakeCloudService::callMethod(const QString& method, QGenericArgument argument,
                                     QObject* receiver, const QString& replySlot)
{
    if (!issuesRequests)
        return {};

    CloudCall call = decode(method, argument);
    call.requestId = QString::number(++m_lastRequestId);
    call.receiver = receiver;
    call.replySlot = replySlot;
    call.poster = zvort::Poster(receiver);
    calls.add(call);

    std::unique_lock lock(m_mutex);
    const Handler handler = m_handlers.value(call.method);
    lock.unlock();
    if (handler)
        handler(call);
    return call.requestId;
}

bool FakeCloudService::isLogin() const
{
    const std::lock_guard lock(m_mutex);
    return !m_user.userId.isEmpty();
}

void FakeCloudService::getUserInfo(KCloudUserInfo* info) const
{
    const std::lock_guard lock(m_mutex);
    *info = m_user;
}

} // namespace Testing
