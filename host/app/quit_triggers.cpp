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
    , m_windows(std::in_place)
{
    connect(&m_signalled, &QSocketNotifier::activated, this, [this] {
        m_signalled.setEnabled(false);
        quit();
    });

    // Qt 5 lets a QEventLoopLocker quit the application, when it goes last while no window
    // shows, only with this switch on. Qt's own rule for a closed last window waits for the
    // lockers too, and so for this object's: the main panel only hides when the user closes it.
    QApplication::setQuitOnLastWindowClosed(true);
    m_windowCheck.setSingleShot(true);
    connect(&m_windowCheck, &QTimer::timeout, this, &QuitTriggers::quitWithoutWindows);
    qApp->installEventFilter(this);
}

bool QuitTriggers::eventFilter(QObject* watched, QEvent* event)
{
    // Posted by Qt when the last locker has gone while no window shows; a window that shows
    // before it comes takes it back.
    const QEvent::Type type = event->type();
    if (watched == qApp && type == QEvent::Quit) {
        emit quitting();
        return false;
    }

    // Only what shows or hides is looked at: the web engine's own objects pass here too, built
    // without the type information that a checked call on them needs.
    const bool shows = type == QEvent::Show;
    const bool hides = type == QEvent::Hide || type == QEvent::HideToParent;
    if (!(shows || hides) || !watched->isWidgetType()
        || !static_cast<QWidget*>(watched)->isWindow()) {
        return false;
    }
    if (shows && !m_windows)
        m_windows.emplace();
    else if (hides)
        m_windowCheck.start(windowGrace);
    return false;
}

void QuitTriggers::quit()
{
    emit quitting();
    QCoreApplication::quit();
}

/// Qt quits then, unless something else still holds the application.
void QuitTriggers::quitWithoutWindows()
{
    if (std::ranges::none_of(QApplication::topLevelWidgets(), &QWidget::isVisible))
        m_windows.reset();
}

} // namespace Host
