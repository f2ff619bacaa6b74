/*
 * Covers the manager from start to quit: when it pulls, how it changes from one user to the next,
 * and what is left after it has gone. The status reports in the usage log serve as a trace of its
 * steps, so their order is checked as well as their number. Pulling starts and stops
 * asynchronously, hence the waits on hasPullDelegate() before a result is read.
 */
#include "tests/manager/messaging_fixture.h"

using namespace Testing;

namespace {

struct Lifecycle : MessagingTest
{
    Lifecycle()
        : MessagingTest(Pulling::On)
    {
    }

    static QStringList statuses()
    {
        QStringList names;
        for (const auto& event : host().usage.of("softbuss_status"))
            names.append(event["status_time"]);
        return names;
    }
};

/// A running manager with the pull switches on or off.
struct StatusReport : MessagingTest, testing::WithParamInterface<Pulling>
{
    StatusReport()
        : MessagingTest(GetParam())
    {
    }
};

} // namespace

TEST_P(StatusReport, IsSentOnlyWhilePulling)
{
    const bool pulling = GetParam() == Pulling::On;
    ASSERT_TRUE(waitUntil([&] { return manager->hasPullDelegate() == pulling; }));
    // Starting up with pulling on may already have sent reports, so the test compares the growth
    // and not the total.
    const auto before = host().usage.of("softbuss_status").size();

    KRelvaneMgr::statistics()->reportSoftbussStatus("resume");

    EXPECT_EQ(host().usage.of("softbuss_status").size() - before, pulling ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Switches, StatusReport, testing::Values(Pulling::Off, Pulling::On));

TEST_F(Lifecycle, PullingFollowsTheSignedInUser)
{
    manager->setStartPullType(KRelvaneMgr::StartedByOnlineState);
    // Two start types in a row still make one start, as start_pull_count shows.
    manager->setStartPullType(KRelvaneMgr::StartedBySeqNotice);
    broadcast(messageNotice(1, text("for u1")));

    const auto status = host().usage.of("softbuss_status").last();
    EXPECT_EQ(status["seq_id"], "1");
    EXPECT_EQ(status["account_id"], "u1");
    EXPECT_EQ(status["start_pull_type"], "1");
    EXPECT_EQ(status["start_pull_count"], "1");

    host().cloud.signOut();
    ASSERT_TRUE(waitUntil([&] { return !manager->hasPullDelegate(); }));
    EXPECT_EQ(manager->startPullType(), KRelvaneMgr::NotStarted);

    host().cloud.signIn("u2");
    settle();
    broadcast(messageNotice(1, text("late, for u1")));
    // Notices are for u1 unless user_id says otherwise. Both of these have number 1, and the one
    // for u1 is dropped, because the sequence now belongs to u2.
    broadcast(messageNotice(1, text("for u2"), {{"user_id", "u2"}}));
    EXPECT_EQ(storedTexts(), QStringList("for u2"));

    manager.quit();
    // Quitting adds "background", so the list is read afterwards. The dropped notice leaves no
    // entry between the second login and its update.
    EXPECT_EQ(statuses(), QStringList({"login", "updateMaxSeqId", "logout", "login",
                                       "updateMaxSeqId", "background"}));
}

TEST_F(Lifecycle, QuitUnderAFloodOfMessagesLeavesNothingBehind)
{
    loadPage();
    // Goes to the cloud directly, since the fixture's broadcast() would settle after each message
    // and leave nothing queued. The wait shows that work is under way; the second 300 are sent
    // right before the quit.
    for (int number = 1; number <= 300; ++number)
        host().cloud.broadcast(messageNotice(number, text("flood")));
    ASSERT_TRUE(waitUntil([&] { return !shownMsgs().isEmpty(); }));
    for (int number = 301; number <= 600; ++number)
        host().cloud.broadcast(messageNotice(number, text("flood")));

    // Emits the application's signal by name. The panel and the translator go at this point, while
    // the manager itself lives until quit().
    QMetaObject::invokeMethod(&host(), "aboutToQuit");
    drainEvents();
    EXPECT_FALSE(manager->isPanelCreated());
    EXPECT_EQ(host().translators.installed, QStringList());

    manager.quit();
    EXPECT_EQ(KRelvaneMgr::instance(), nullptr);
    EXPECT_EQ(KRelvaneMgr::softbussNotice(), nullptr);
}

TEST(BareHost, ManagerRunsWithoutAnyService)
{
    // The services have to be gone before the manager starts. The fixture is not used, because it
    // would install the plugin and a bus.
    host().setServices({});
    const RunningManager manager;

    manager->onDelayInit();
    manager->queryOldMsgList(0, 20);
    manager->insertPhonePositionMsg();
    manager.settle();

    EXPECT_FALSE(KRelvaneMgr::isFeatureEntryAvailable());
    EXPECT_FALSE(manager->hasPullDelegate());
}
