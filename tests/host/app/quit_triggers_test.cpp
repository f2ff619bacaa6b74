#include "host/app/quit_triggers.h"

#include "tests/support/testing.h"

#include <QApplication>
#include <QWidget>

#include <csignal>

using namespace Testing;
using namespace std::chrono_literals;

namespace {

/// Well past the time that a panel has to open in place of one that has closed.
constexpr auto afterGrace = 1s;

/// Gives the process back the handling of the signals and the quit switch that it had before.
struct HostState
{
    HostState()
    {
        sigaction(SIGINT, nullptr, &interrupt);
        sigaction(SIGTERM, nullptr, &terminate);
    }
    ~HostState()
    {
        sigaction(SIGINT, &interrupt, nullptr);
        sigaction(SIGTERM, &terminate, nullptr);
        QApplication::setQuitOnLastWindowClosed(false);
    }

    struct sigaction interrupt = {};
    struct sigaction terminate = {};
};

struct QuitTriggers : testing::Test
{
    QuitTriggers()
    {
        QObject::connect(&triggers, &Host::QuitTriggers::quitting, [this] { ++quittings; });
    }

    const HostState saved;
    Host::QuitTriggers triggers;
    int quittings = 0;
    QWidget window;
};

} // namespace

TEST_F(QuitTriggers, QuitOnceNoWindowShowsAndNothingElseHoldsTheApplication)
{
    // As the module holds it for a send whose panel has closed.
    auto send = std::make_unique<QEventLoopLocker>();
    window.show();
    window.hide();
    EXPECT_FALSE(quitsWithin(afterGrace));

    // As when a second start's panel opens just as the send ends.
    QTimer::singleShot(0, [&] {
        send.reset();
        window.show();
    });
    EXPECT_FALSE(quitsWithin(afterGrace));
    EXPECT_EQ(quittings, 0);

    window.hide();
    EXPECT_TRUE(quitsWithin(20s));
    EXPECT_EQ(quittings, 1);
}

TEST_F(QuitTriggers, QuitAtOnceOnASignalWhateverHoldsTheApplication)
{
    const QEventLoopLocker send;
    window.show();
    raise(SIGTERM);
    EXPECT_TRUE(quitsWithin(20s));
    EXPECT_EQ(quittings, 1);
}
