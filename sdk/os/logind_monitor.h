#pragma once

#include <QObject>

class QDBusObjectPath;

namespace zvort::os {

/// Delivers what logind announces as system messages; silent where logind does not run. The host
/// keeps one on the GUI thread.
class LogindMonitor : public QObject
{
    Q_OBJECT

public:
    explicit LogindMonitor(QObject* parent = nullptr);

private slots:
    void onPrepareForShutdown(bool starting);
    void onPrepareForSleep(bool starting);
    void onLogOnFound(const QDBusObjectPath& logOn);
    void onUnlock();
};

} // namespace zvort::os
