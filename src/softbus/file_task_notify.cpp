/*
 * Moves file-task notices to the notifier's own thread, then decodes them for the listeners of
 * their action.
 */
#include "softbus/file_task_notify.h"

namespace SoftBus::Business {

void FileTaskNotify::notify(int code, const CommunicationContent& content,
                            const std::string& action)
{
    // Captured by value, since the caller's references may be gone when the queued call runs.
    QMetaObject::invokeMethod(
        this, [=, this] { nextNotify(code, content, action); }, Qt::QueuedConnection);
}

void FileTaskNotify::nextNotify(int code, const CommunicationContent& content,
                                const std::string& action)
{
    const auto deliver = [&](int result, const Protocol::KFileTaskInfo& task) {
        listeners.notify(action, result, task);
    };
    deliverDecoded<Protocol::KFileTaskInfo>(deliver, code, content);
}

} // namespace SoftBus::Business
