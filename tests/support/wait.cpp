/*
 * Waits for asynchronous work while this thread's events still run: two of the functions poll and
 * call drainEvents() in between, and quitsWithin() enters the real event loop.
 */
#include "tests/support/wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalBlocker>
#include <QThread>
#include <QTimer>

#include <memory>

namespace Testing {

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline)
{
    const QDeadlineTimer timer(deadline);
    while (!condition()) {
        // Checked after the condition, so one that already holds passes even with a deadline of
        // zero.
        if (timer.hasExpired())
            return false;
        QThread::usleep(500);
        drainEvents();
    }
    return true;
}

bool quitsWithin(std::chrono::milliseconds deadline)
{
    constexpr int timedOut = -1;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [] { QCoreApplication::exit(timedOut); });
    timer.start(deadline);
    // Blocks the application's signals but not the timer's, so the timeout still ends the loop.
    const QSignalBlocker noAboutToQuit(QCoreApplication::instance());
    return QCoreApplication::exec() != timedOut;
}

void drainEvents()
{
    QCoreApplication::processEvents();
    // processEvents() leaves deleteLater() objects that were given up outside an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void runOffThread(const std::function<void()>& work)
{
    const std::unique_ptr<QThread> thread(QThread::create(work));
    thread->start();
    while (!thread->wait(1))
        drainEvents();
}

} // namespace Testing
