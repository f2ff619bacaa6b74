#pragma once

#include "records/msg.h"

#include <optional>

namespace SoftBus::Protocol {
struct NearFieldFileTaskNotice;
}

/// Tells the user of a file that has arrived by near field: with a toast for its message, when
/// that is new, or through the suite's other process where that one shows such notices.
void toastNearFieldReceive(const SoftBus::Protocol::NearFieldFileTaskNotice& notice,
                           const QString& msgId, std::optional<KRelvane::Msg::KMsg> newMsg);
