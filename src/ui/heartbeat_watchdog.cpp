#include "ui/heartbeat_watchdog.h"

#include <utility>

using namespace std::chrono_literals;

HeartbeatWatchdog::HeartbeatWatchdog(QObject* parent)
    : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &HeartbeatWatchdog::onIntervalMissed);
}

void HeartbeatWatchdog::start(std::chrono::milliseconds interval)
{
    m_missedOne = false;
    m_timer.start(std::max(interval, 1000ms));
}

void HeartbeatWatchdog::beat()
{
    if (m_timer.isActive())
        start(interval());
}

void HeartbeatWatchdog::onIntervalMissed()
{
    // Restarted, so that the page gets a whole interval even after this thread was held up.
    if (!std::exchange(m_missedOne, true))
        return m_timer.start();

    m_timer.stop();
    emit timedOut();
}
