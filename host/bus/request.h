#pragma once

#include "records/content.h"
#include "records/json_record.h"

#include <memory>
#include <optional>

namespace Bus {

using SoftBus::Protocol::Internal::noTaskId;

/// Why the core could not carry out a request. The numbers stay clear of the client's own codes.
enum class Failure {
    BadRequest = 100,
    Unsupported,
    Offline,
    ServerError,
    NotFound,
};

namespace Nats {
class Error;
}

Failure failureOf(const Nats::Error& error);

class Receiver;

/// One request and the way back to whoever made it. Copies share their state, and any thread may
/// answer, as often as the operation needs.
class Request
{
public:
    Request() = default;
    Request(CommunicationContent content, qint64 taskId, std::shared_ptr<Receiver> receiver);

    /// The request as it was sent, with the task id that it named.
    const CommunicationContent& content() const { return m_content; }
    const QString& body() const { return m_content.body; }

    /// The body as a record. When it does not read, the request fails and there is none.
    template<typename Record>
    std::optional<Record> read() const
    {
        Record record;
        if (JsonBinding::loadQString(record, body()))
            return record;
        fail(Failure::BadRequest);
        return std::nullopt;
    }

    /// The task id that the answers carry.
    qint64 taskId() const { return m_taskId; }

    /// An answer after which more may follow.
    void update(const QString& body, int channelType = 0) const;
    /// The last answer.
    void finish(const QString& body = {}, int channelType = 0) const;
    /// The last answer, of which the client sees nothing but the code.
    void fail(Failure failure) const;

    /// False after the last answer, and once the client has lost interest.
    bool isOpen() const;

private:
    void answer(int code, const QString& body, bool done, int channelType) const;

    CommunicationContent m_content;
    qint64 m_taskId = noTaskId;
    std::shared_ptr<Receiver> m_receiver;
};

} // namespace Bus
