#pragma once

#include <QAbstractNativeEventFilter>

#include <functional>
#include <optional>

namespace zvort::os {

/// What the system says about the user's log-on and about power. These travel as native events of
/// a type of their own, through the application's native event filters.
enum class SystemMessage {
    EndOfLogOn,
    Suspend,
    Resume,
    Unlock,
};

/// The message inside a native event; nothing for the events of other types.
std::optional<SystemMessage> toSystemMessage(const QByteArray& eventType, const void* message);

/// Passes the message through the native event filters. GUI thread only.
void deliver(SystemMessage message);

/// Calls back with every system message for as long as it lives. GUI thread only.
class SystemMessageWatch : private QAbstractNativeEventFilter
{
public:
    explicit SystemMessageWatch(std::function<void(SystemMessage)> onMessage);

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

    const std::function<void(SystemMessage)> m_onMessage;
};

} // namespace zvort::os
