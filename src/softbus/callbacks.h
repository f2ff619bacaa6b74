#pragma once

#include "records/content.h"
#include "records/json_record.h"

namespace SoftBus {

/// Receives the one reply to a request, with a default result when there is none to decode.
template<typename Result>
using Reply = std::function<void(int code, const Result& result)>;

/// Receives notices until it answers Dead.
template<typename Notice>
using Listener = std::function<CobLifeState(int code, const Notice& notice)>;

/// Calls back with the content's body as a record, or with an error code and a default record.
template<typename Record>
auto deliverDecoded(const auto& callback, int code, const CommunicationContent& content)
{
    Record record;
    if (code == Error::Success && !JsonBinding::loadQString(record, content.body))
        code = Error::Undecodable;
    return callback(code, record);
}

} // namespace SoftBus
