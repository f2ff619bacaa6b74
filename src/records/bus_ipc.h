#pragma once

#include "records/json_record.h"

#include <optional>

/// The soft bus as the host's cloud service carries it: IPC calls one way, broadcasts the other.
namespace SoftBus::Ipc {

inline constexpr char cloudMethod[] = "requestSoftBusCommunicator";

// A call's arguments: `methodKey`, and `contentKey` for a send or `operationKey` for a listen.
inline constexpr char methodKey[] = "__method__";
inline constexpr char sendMethod[] = "send";
inline constexpr char listenMethod[] = "listenMessage";
inline constexpr char contentKey[] = "content";
inline constexpr char operationKey[] = "operation";

/// In the answer to a send: the decimal task id under which its replies will be broadcast.
inline constexpr char returnKey[] = "__return__";

/// A reply to a request, or a notice for a listener.
struct Event : JsonRecord<Event>
{
    QString method;  ///< `sendMethod` or `listenMethod`.
    qint32 code = 0; ///< One beyond 32 bits is taken as the nearest that is not, a failure still.
    std::string content;   ///< The text of a CommunicationContent.
    std::string operation; ///< For a notice, the text of its Operation.

    /// Nothing for a broadcast about something else; without a method when it does not read.
    static std::optional<Event> fromBroadcast(const QString& text);
    QString toBroadcast() const;

    static void describe(auto& fields, auto& self)
    {
        fields.optional(methodKey, self.method);
        fields.optional("__code__", JsonBinding::clamped(self.code));
        fields.optional(returnKey, self.content);
        fields.optional("__action__", self.operation);
    }
};

} // namespace SoftBus::Ipc
