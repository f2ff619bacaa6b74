#pragma once

#include <QSocketNotifier>
#include <QTimer>

namespace Host {

/// Quits the application on SIGINT and SIGTERM, and when its last window has gone. There is one,
/// on the GUI thread.
class QuitTriggers : public QObject
{
public:
    QuitTriggers();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    QSocketNotifier m_signalled;
    QTimer m_windowCheck;
};

} // namespace Host
