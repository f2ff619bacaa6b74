#pragma once

#include "records/near_field.h"
#include "records/transfer_info.h"

namespace SoftBus::Protocol {

inline NearFieldStatus statusOf(const NearFieldFileTaskNotice& notice)
{
    return static_cast<NearFieldStatus>(notice.fileStatus);
}

inline bool isSend(const NearFieldFileTaskNotice& notice)
{
    return static_cast<NearFieldTaskType>(notice.taskType) == NearFieldTaskType::Send;
}

/// A notice may be neither a send nor a receive.
inline bool isReceive(const NearFieldFileTaskNotice& notice)
{
    return static_cast<NearFieldTaskType>(notice.taskType) == NearFieldTaskType::Receive;
}

} // namespace SoftBus::Protocol
