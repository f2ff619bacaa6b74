/*
 * Checks that the watchdog reports a timeout only after two intervals in a row without a beat, and
 * then stays silent until it is started again. The tests fire its timer by hand, so no real time
 * has to pass.
 */
#include "ui/heartbeat_watchdog.h"

#include "tests/support/testing.h"

using namespace std::chrono_literals;

namespace {

struct Heartbeat : testing::Test
{
    Heartbeat()
    {
        QObject::connect(&watchdog, &HeartbeatWatchdog::timedOut, [this] { ++timeouts; });
    }

    void letIntervalPass()
    {
        // Stands in for an hour of waiting. A stopped timer is skipped because it would not fire
        // on its own either.
        if (auto* timer = watchdog.findChild<QTimer*>(); timer->isActive())
            QMetaObject::invokeMethod(timer, "timeout");
    }

    HeartbeatWatchdog watchdog;
    int timeouts = 0;
};

TEST_F(Heartbeat, TimesOutOnceAfterTwoMissedIntervalsInARow)
{
    watchdog.start(1h);
    for (int round = 0; round < 3; ++round) {
        letIntervalPass();
        watchdog.beat();
    }
    letIntervalPass();
    EXPECT_EQ(timeouts, 0);
    letIntervalPass();
    EXPECT_EQ(timeouts, 1);

    // A beat after the timeout does not bring the watchdog back; only start() does.
    watchdog.beat();
    letIntervalPass();
    letIntervalPass();
    EXPECT_EQ(timeouts, 1);

    watchdog.start(1h);
    letIntervalPass();
    EXPECT_EQ(timeouts, 1);
    letIntervalPass();
    EXPECT_EQ(timeouts, 2);
}

TEST_F(Heartbeat, NeverUsesAnIntervalBelowASecond)
{
    for (const auto& [asked, used] : {std::pair{-5ms, 1000ms}, {200ms, 1000ms}, {1500ms, 1500ms}}) {
        watchdog.start(asked);
        EXPECT_EQ(watchdog.interval(), used);
    }
}

} // namespace
