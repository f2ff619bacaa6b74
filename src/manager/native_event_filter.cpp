#include "manager/native_event_filter.h"

#include "manager/relvane_manager.h"
#include "manager/statistics.h"
#include "sdk/os/system_message.h"
#include "utils/settings.h"

using zvort::os::SystemMessage;

bool KNativeEventFilter::nativeEventFilter(const QByteArray& eventType, void* message, long*)
{
    const std::optional<SystemMessage> systemMessage =
        zvort::os::toSystemMessage(eventType, message);
    KRelvaneStatistics* statistics = KRelvaneMgr::statistics();
    if (!systemMessage || !statistics)
        return false;

    if (systemMessage == SystemMessage::EndOfLogOn && statistics->reportDownSystem())
        KUtils::setSystemGoingDown();
    statistics->reportPowerEvent(*systemMessage);
    return false;
}
