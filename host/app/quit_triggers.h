#pragma once

#include <QSocketNotifier>
#include <QTimer>

namespace Host {

/// Quits the application on SIGINT and SIGTERM, and when its last window has gone. There is one,
/// on the GUI thread.
class QuitTriggers : public QObject
{
    Q_OBJECT

public:
    QuitTriggers();

signals:
    /// Just before the event loop is told to end.
    void quitting();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void quit();
    void quitWithoutWindows();

    QSocketNotifier m_signalled;
    QTimer m_windowCheck;
};

} // namespace Host
