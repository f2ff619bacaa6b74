#include "records/content.h"

#include "records/json_record.h"

namespace SoftBus::Protocol::Internal {

std::string communicationContentToJson(const CommunicationContent& content)
{
    return JsonBinding::toJsonString(content);
}

bool communicationContentFromJson(CommunicationContent& out, const std::string& json)
{
    return JsonBinding::load(out, json);
}

std::string operationToJson(const Operation& operation)
{
    return JsonBinding::toJsonString(operation);
}

bool operationFromJson(Operation& out, const std::string& json)
{
    return JsonBinding::load(out, json);
}

} // namespace SoftBus::Protocol::Internal

CobLifeState makeContentReplyAdapter(const ContentCallback& callback, int code,
                                     const std::string& json)
{
    if (code != SoftBus::Error::Success)
        return callback(code, {});
    CommunicationContent content;
    if (!communicationContentFromJson(content, json))
        return callback(SoftBus::Error::Undecodable, {});
    return callback(code, content);
}
