#include "tests/e2e/support/device.h"
#include "tests/support/desktop.h"
#include "tests/support/fake_notifications.h"
#include "tests/support/testing.h"

using namespace Testing;

namespace {

/// Up before the hosts start, and down only after they have ended.
struct Desktop
{
    MessageBus session{"DBUS_SESSION_BUS_ADDRESS"};
    FakeNotifications notifications;
};

/// Two devices whose toasts the desktop holds back at will: the desk's come while the laptop's
/// window is the active one.
struct Toasts : Desktop, TwoDevices
{
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openBoth());
        // As a user would, by a click into the laptop's window.
        Device::click(laptop.page, "document.querySelector('textarea')");
        ASSERT_TRUE(desk.check("!document.hasFocus()"));
    }

    /// Has the desk's first toast wait for the desktop until the laptop's next text has reached
    /// the desk.
    void slowFirstToast(const QString& first, const std::function<void()>& meanwhile)
    {
        const int before = notifications.shown.size();
        notifications.hold();
        laptop.submit(first);
        ASSERT_TRUE(waitUntil([&] { return notifications.shown.size() > before; }));
        meanwhile();
        notifications.release();
    }

    /// What each notification call showed: the one that it replaces, and its first line.
    QList<std::pair<uint, QString>> calls() const
    {
        QList<std::pair<uint, QString>> calls;
        for (const QVariantList& call : notifications.shown.all())
            calls.append({call.value(1).toUInt(), call.value(3).toString()});
        return calls;
    }
};

} // namespace

TEST_F(Toasts, TwoTextsCloseTogetherShareOneToastThatOpensThePanel)
{
    ASSERT_NO_FATAL_FAILURE(slowFirstToast("one", [this] {
        laptop.submit("two");
        ASSERT_TRUE(desk.shows("two"));
    }));

    const QList<std::pair<uint, QString>> shown{{0, "from Ulvex Relvane 1 msg"},
                                                {1, "from Ulvex Relvane 2 msg"}};
    ASSERT_TRUE(waitUntil([&] { return calls().size() >= shown.size(); }));
    EXPECT_EQ(calls(), shown);

    notifications.raise("ActionInvoked", {1U, "look file"});
    EXPECT_TRUE(desk.check("document.hasFocus()"));
}

TEST_F(Toasts, ShowingThePanelClosesTheToastThatIsOnItsWay)
{
    ASSERT_NO_FATAL_FAILURE(
        slowFirstToast("unseen", [this] { ASSERT_EQ(desk.startAgain({}), 0); }));

    EXPECT_TRUE(waitUntil([&] { return notifications.closed.all() == QList<uint>{1}; }));
    EXPECT_TRUE(desk.check("document.hasFocus()"));
}
