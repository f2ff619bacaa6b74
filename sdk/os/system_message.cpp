#include "sdk/os/system_message.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

namespace zvort::os {

namespace {
constexpr char systemMessageType[] = "zvort_system_message";
}

std::optional<SystemMessage> toSystemMessage(const QByteArray& eventType, const void* message)
{
    if (eventType != systemMessageType || !message)
        return std::nullopt;
    return *static_cast<const SystemMessage*>(message);
}

void deliver(SystemMessage message)
{
    long result = 0;
    QCoreApplication::eventDispatcher()->filterNativeEvent(systemMessageType, &message, &result);
}

SystemMessageWatch::SystemMessageWatch(std::function<void(SystemMessage)> onMessage)
    : m_onMessage(std::move(onMessage))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool SystemMessageWatch::nativeEventFilter(const QByteArray& eventType, void* message, long*)
{
    if (const auto systemMessage = toSystemMessage(eventType, message))
        m_onMessage(*systemMessage);
    return false;
}

} // namespace zvort::os
