#include "host/bus/request.h"

#include "host/bus/nats/handles.h"
#include "host/bus/receiver.h"

namespace Bus {

Failure failureOf(const Nats::Error& error)
{
    return error.status() == NATS_CONNECTION_CLOSED ? Failure::Offline : Failure::ServerError;
}

Request::Request(CommunicationContent content, qint64 taskId, std::shared_ptr<Receiver> receiver)
    : m_content(std::move(content))
    , m_taskId(taskId)
    , m_receiver(std::move(receiver))
{
}

void Request::update(const QString& body, int channelType) const
{
    answer(SoftBus::Error::Success, body, false, channelType);
}

void Request::finish(const QString& body, int channelType) const
{
    answer(SoftBus::Error::Success, body, true, channelType);
}

void Request::fail(Failure failure) const
{
    answer(static_cast<int>(failure), {}, true, 0);
}

bool Request::isOpen() const
{
    return m_receiver && m_receiver->isOpen();
}

void Request::answer(int code, const QString& body, bool done, int channelType) const
{
    if (!m_receiver)
        return;
    m_receiver->deliver(code, {.taskId = m_taskId,
                               .operation = m_content.operation,
                               .body = body,
                               .done = done,
                               .channelType = channelType});
}

} // namespace Bus
