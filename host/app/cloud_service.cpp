/*
 * Takes a call in the host's form, finds the handler by method name and lets the handler answer
 * through an IpcCall. callMethod unpacks the argument, draws a request id and returns it, while
 * the answer travels separately to the caller's slot with the same id. Handlers run inside
 * callMethod, so a slow one holds up the caller.
 */
#include "host/app/cloud_service.h"

#include "host/bus/request.h"
#include "records/drel_types.h"

namespace Host {

namespace {

struct Invocation
{
    QString method;
    IpcCall::Values arguments;
};

template<typename Record>
const Record* recordIn(QGenericArgument argument, const char* typeName)
{
    // The type name is all that tells what the untyped pointer refers to, so a different name
    // gives null instead of a wrong cast. The record still belongs to the caller; unpack copies
    // its strings out.
    return qstrcmp(argument.name(), typeName) == 0 ? static_cast<const Record*>(argument.data())
                                                   : nullptr;
}

Invocation unpack(const QString& hostMethod, QGenericArgument argument)
{
    using namespace ulvex::drel;
    if (const auto* disk = recordIn<OpenCloudDiskArg>(argument, "OpenCloudDiskArg"))
        return {hostMethod, {{"fileId", QString::fromStdString(disk->fileId)}}};

    const auto* call = recordIn<DrelIpcArg>(argument, "DrelIpcArg");
    // A drelIpcCall names the real method inside its record. Any other host method keeps its own
    // name and goes on without arguments.
    if (!call || hostMethod != "drelIpcCall")
        return {hostMethod};
    Invocation invocation{QString::fromStdString(call->method)};
    for (const auto& [key, value] : call->argMap)
        invocation.arguments.insert(QString::fromStdString(key), QString::fromStdString(value));
    return invocation;
}

} // namespace

IpcCall::IpcCall(Values arguments, QString requestId, QObject* receiver, const QString& replySlot)
    : m_arguments(std::move(arguments))
    , m_requestId(std::move(requestId))
    , m_receiver(receiver)
    , m_replySlot(replySlot.toUtf8())
    , m_poster(replySlot.isEmpty() ? nullptr : receiver)
{
}

void IpcCall::answer(int state, const Values& values) const
{
    // Captures copies of everything, so the IpcCall may be gone when this runs. The slot must take
    // a bool, the request id and a DrelIpcResult; the bool is true even for a refusal, which shows
    // only in the state.
    m_poster.post([receiver = m_receiver, slot = m_replySlot, requestId = m_requestId,
                   result = DrelIpcResult{state, values}] {
        QMetaObject::invokeMethod(receiver, slot.constData(), Qt::DirectConnection,
                                  Q_ARG(bool, true), Q_ARG(QString, requestId),
                                  Q_ARG(DrelIpcResult, result));
    });
}

CloudService::CloudService(KCloudUserInfo user)
    : m_user(std::move(user))
{
}

void CloudService::serve(const QString& name, Method method)
{
    m_methods[name] = std::move(method);
}

void CloudService::broadcast(const QString& key, const QString& value) const
{
    emit drelEventObject()->signal_broadcast(QString("act=broadcast&%1=%2").arg(key, value));
}

QString CloudService::callMethod(const QString& method, QGenericArgument argument,
                                 QObject* receiver, const QString& replySlot)
{
    const Invocation invocation = unpack(method, argument);
    const Method serve = m_methods.value(invocation.method);
    // A caller that waits for no answer takes a request id for success.
    if (!serve && !receiver)
        return {};

    // The first id is "1", so an id is never empty, and the atomic counter gives calls on
    // different threads different ids.
    QString requestId = QString::number(++m_lastRequestId);
    const IpcCall call(invocation.arguments, requestId, receiver, replySlot);
    if (serve)
        serve(call);
    else
        call.answer(static_cast<int>(Bus::Failure::Unsupported));
    return requestId;
}

} // namespace Host
