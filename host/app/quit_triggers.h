#pragma once

#include <QEventLoopLocker>
#include <QSocketNotifier>
#include <QTimer>

#include <optional>

namespace Host {

/// Quits the application at once on SIGINT and SIGTERM. Otherwise it quits once its last window
/// has gone and nothing else holds it: the module holds a QEventLoopLocker for work that has to
/// outlive its window, such as a send whose panel was closed. There is one, on the GUI thread.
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
    /// While a window shows, and from the start until the first has gone.
    std::optional<QEventLoopLocker> m_windows;
};

} // namespace Host
