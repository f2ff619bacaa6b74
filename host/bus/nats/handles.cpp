#include "host/bus/nats/handles.h"

namespace Bus::Nats {

namespace {

std::string describe(natsStatus status, const char* attempt)
{
    natsStatus lastStatus = NATS_OK;
    const QString detail = nats_GetLastError(&lastStatus);
    // The detail begins with a place in the library's sources, which helps nobody.
    const QString reason = lastStatus == status && !detail.isEmpty()
                               ? detail.section("): ", -1).simplified()
                               : natsStatus_GetText(status);
    return QString("%1: %2").arg(attempt, reason).toStdString();
}

} // namespace

Error::Error(natsStatus status, const char* attempt)
    : std::runtime_error(describe(status, attempt))
    , m_status(status)
{
}

Error::Error(natsStatus status, const std::string& what)
    : std::runtime_error(what)
    , m_status(status)
{
}

ForeignListener::ForeignListener(const QString& address)
    : Error(NATS_NO_SERVER,
            QString("connecting: what listens at %1 is another user's").arg(address).toStdString())
{
}

void check(natsStatus status, const char* attempt)
{
    if (status != NATS_OK)
        throw Error(status, attempt);
}

QByteArray payload(const natsMsg* message)
{
    return {natsMsg_GetData(message), natsMsg_GetDataLength(message)};
}

QByteArray header(natsMsg* message, const char* name)
{
    const char* value = nullptr;
    return natsMsgHeader_Get(message, name, &value) == NATS_OK ? value : "";
}

QByteArray token(const QString& text)
{
    // Besides letters and digits a bucket name takes only "-" and "_", which joins its parts.
    return text.toUtf8().toPercentEncoding({}, "._~-").replace('%', '-');
}

} // namespace Bus::Nats
