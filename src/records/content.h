#pragma once

#include "records/json_fields.h"

#include <compare>
#include <functional>

namespace SoftBus::Protocol::Internal {

/// What a request asks for or a notice tells; see records/operations.h.
struct Operation
{
    qint32 type = 0;    ///< The family.
    qint32 ability = 0; ///< The operation within its family.

    auto operator<=>(const Operation&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("type", JsonBinding::lowWord(self.type));
        fields.required("ability", JsonBinding::lowWord(self.ability));
    }
};

inline constexpr qint64 noTaskId = -1;
/// A message's client id lies below this, so that it stays exact in a page's numbers. A send that
/// names such an id as its task id is stored under it.
inline constexpr quint64 clientIdLimit = quint64(1) << 53;

/// One request, reply or notice of the soft bus.
struct CommunicationContent
{
    qint64 taskId = noTaskId;
    Operation operation;
    QString body;      ///< The operation's own JSON text.
    bool done = false; ///< Marks the last reply of a task.
    qint32 channelType = 0;

    bool operator==(const CommunicationContent&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.optional("taskId", JsonBinding::lowWord(self.taskId));
        fields.required("operation", self.operation);
        fields.required("body", self.body);
        fields.optional("done", self.done);
        fields.optional("channelType", JsonBinding::lowWord(self.channelType));
    }
};

std::string communicationContentToJson(const CommunicationContent& content);
bool communicationContentFromJson(CommunicationContent& out, const std::string& json);

std::string operationToJson(const Operation& operation);
bool operationFromJson(Operation& out, const std::string& json);

} // namespace SoftBus::Protocol::Internal

namespace SoftBus::Export {

/// A callback's answer to whoever holds it.
enum class CobLifeState : int {
    Alive = 0,
    Dead = 1, ///< Remove the callback. Any other answer keeps it.
};

} // namespace SoftBus::Export

namespace SoftBus::Error {

/// The codes that callbacks receive and requests return. The soft bus passes on others of its own.
enum Code : int {
    Success = 0,
    EntryPointMissing = 1,
    NotIssued = 2, ///< Returned by a request whose callback will never be called.
    BadArguments = 3,
    Undecodable = 4,
    IpcFailed = 0x1000000, ///< Combined with the host's state, when it gave one.
};

} // namespace SoftBus::Error

using SoftBus::Export::CobLifeState;
using SoftBus::Protocol::Internal::CommunicationContent;
using SoftBus::Protocol::Internal::Operation;

/// Called on a thread of the transport; with a default content whenever the code is not 0.
using ContentCallback = std::function<CobLifeState(int code, const CommunicationContent& content)>;

/// The same, with the content still as JSON text.
using RawReplyCallback = std::function<CobLifeState(int code, const std::string& json)>;

/// Decodes a raw reply for the callback, and returns the callback's answer.
CobLifeState makeContentReplyAdapter(const ContentCallback& callback, int code,
                                     const std::string& json);
