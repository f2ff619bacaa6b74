#include "host/app/quit_triggers.h"

#include <QApplication>
#include <QWidget>

#include <csignal>
#include <sys/eventfd.h>

namespace Host {

namespace {

using namespace std::chrono_literals;

/// A panel may close itself just before another opens in its place.
constexpr auto windowGrace = 300ms;

int signalEvent = -1;

void onSignal(int)
{
    eventfd_write(signalEvent, 1);
}

int catchSignals()
{
    signalEvent = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGINT, SIGTERM})
        sigaction(number, &action, nullptr);
    return signalEvent;
}

} // namespace

QuitTriggers::QuitTriggers()
    : m_signalled(catchSignals(), QSocketNotifier::Read)
{
    connect(&m_signalled, &QSocketNotifier::activated, this, [this] {
        m_signalled.setEnabled(false);
        quit();
    });

    // The main panel only hides when the user closes it, which Qt's own rule would not notice.
    QApplication::setQuitOnLastWindowClosed(false);
    m_windowCheck.setSingleShot(true);
    connect(&m_windowCheck, &QTimer::timeout, this, &QuitTriggers::quitWithoutWindows);
    qApp->installEventFilter(this);
}

bool QuitTriggers::eventFilter(QObject* watched, QEvent* event)
{
    const bool hides = event->type() == QEvent::Hide || event->type() == QEvent::HideToParent;
    if (hides && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
        m_windowCheck.start(windowGrace);
    return false;
}

void QuitTriggers::quit()
{
    emit quitting();
    QCoreApplication::quit();
}

void QuitTriggers::quitWithoutWindows()
{
    if (std::ranges::none_of(QApplication::topLevelWidgets(), &QWidget::isVisible))
        quit();
}

} // namespace Host
