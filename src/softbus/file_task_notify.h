#pragma once

#include "records/near_field.h"
#include "softbus/listener_table.h"

#include <QObject>

namespace SoftBus::Business {

/// Hands file-task notices to their listeners, on the thread that made the proxy.
class FileTaskNotify : public QObject
{
    Q_OBJECT

public:
    /// From any thread; the delivery follows on a later turn of the notifier's event loop.
    void notify(int code, const CommunicationContent& content, const std::string& action);

    ListenerTable<std::string, Protocol::KFileTaskInfo> listeners;

private slots:
    void nextNotify(int code, const CommunicationContent& content, const std::string& action);
};

} // namespace SoftBus::Business
