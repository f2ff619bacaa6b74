#pragma once

#include "records/content.h"

/// The soft-bus core module, as a host may load it into its own process.
namespace SoftBus::CoreModule {

inline constexpr char name[] = "zvosoftbuscore";

/// Takes the text of a CommunicationContent.
inline constexpr char sendExport[] = "SoftBusSend";
/// Takes the text of an Operation.
inline constexpr char listenExport[] = "SoftBusListenMessage";

/// The type of both exports, which have C linkage. The core keeps the callback and calls it on
/// threads of its own until it answers Dead. The result is not used.
using EntryPoint = int(const std::string& text, RawReplyCallback callback);

} // namespace SoftBus::CoreModule
