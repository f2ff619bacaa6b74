#pragma once

#include <QTimer>

#include <chrono>

/// Notices a page that has stopped running: one that lets two intervals pass without a heartbeat.
/// GUI thread only.
class HeartbeatWatchdog : public QObject
{
    Q_OBJECT

public:
    explicit HeartbeatWatchdog(QObject* parent = nullptr);

    /// Starts afresh, with an interval of at least a second.
    void start(std::chrono::milliseconds interval);
    std::chrono::milliseconds interval() const { return m_timer.intervalAsDuration(); }

    /// Ignored before the start, and from a time-out until the next start.
    void beat();

signals:
    void timedOut();

private:
    void onIntervalMissed();

    QTimer m_timer{this};
    bool m_missedOne = false;
};
