/*
 * Asks a device to show, update and close toasts, and reads what reaches a fake notification
 * service on a session bus of the test's own. Signals raised by that fake travel the other way and
 * come back as further answers to the request that showed the toast. The last test leaves out both
 * the bus and the fake.
 */
#include "tests/host/support/bus_device.h"
#include "tests/support/desktop.h"
#include "tests/support/fake_notifications.h"
#include "tests/support/testing.h"

using namespace Testing;

namespace {

constexpr char listToast[] = R"({"title":"Ulvex Office","expiration":60000,"textFieldType":0,
    "textFields":["1 msg","<b>bold</b> & co"],"actions":[{"text":"Open","action":"look file"}]})";

struct ToastServiceTest : testing::Test
{
    // The order of the members counts: the bus comes first, then the service on it, then the
    // device that uses both. They go in reverse.
    MessageBus session{"DBUS_SESSION_BUS_ADDRESS"};
    FakeNotifications desktop;
    BusDevice device{BusDevice::settings({}, "a")};
};

} // namespace

TEST_F(ToastServiceTest, ShowsUpdatesAndClosesOneNotification)
{
    const Answer shown = device.ask(Operations::ShowToast, listToast);
    const qint64 toastId = shown.json()["toastId"].toVariant().toLongLong();
    EXPECT_EQ(shown.json()["reason"], 1);
    // Holds the arguments of the desktop's Notify call: 1 is the id to replace, 3 the summary, 4
    // the body, 5 the actions as pairs of key and label, 7 the timeout in milliseconds.
    const QVariantList first = desktop.shown.all().value(0);
    EXPECT_EQ(first.value(3).toString(), "1 msg");
    // The body of a notification may contain markup, so the text is escaped to appear as it was
    // written.
    EXPECT_EQ(first.value(4).toString(), "&lt;b&gt;bold&lt;/b&gt; &amp; co");
    EXPECT_EQ(first.value(5).toStringList(), QStringList({"look file", "Open"}));
    EXPECT_EQ(first.value(7).toInt(), 60000);

    // Each text field is itself JSON in a string. The texts of its parts are joined, "from " and
    // "R" to "from R", and the part with click set becomes an action.
    const char* fileToast = R"({"textFieldType":1,"textFields":[
        "{\"fields\":[{\"text\":\"a.png\",\"action\":\"fileName\",\"click\":false}]}",
        "{\"fields\":[{\"text\":\"from \",\"action\":\"from\",\"click\":false},{\"text\":\"R\",\"action\":\"open relvane\",\"click\":true}]}"]})";
    // The toast id goes along as the task id, which makes this an update: the Notify call names
    // notification 1 as the one to replace.
    const Answer updated = device.ask(Operations::ShowToast, fileToast, toastId);
    EXPECT_EQ(updated.json()["reason"], 2);
    EXPECT_EQ(updated.taskId, toastId);
    const QVariantList second = desktop.shown.all().value(1);
    EXPECT_EQ(second.value(1).toUInt(), 1U);
    EXPECT_EQ(second.value(4).toString(), "from R");
    EXPECT_EQ(second.value(5).toStringList(), QStringList({"open relvane", "R"}));

    EXPECT_EQ(device.ask(Operations::CloseToast, {}, toastId).json()["reason"], 5);
    EXPECT_THAT(desktop.closed.all(), testing::ElementsAre(1));
}

TEST_F(ToastServiceTest, ReportsHowAToastEnded)
{
    // For NotificationClosed the detail is the desktop's own reason: 1 expired, 2 dismissed by the
    // user, 4 undefined. They are reported as 7, 4 and 0, and an invoked action as 3.
    const struct
    {
        const char* signal;
        QVariant detail;
        int reason;
        const char* action;
    } cases[] = {
        {"ActionInvoked", "look file", 3, "look file"},
        {"NotificationClosed", 1U, 7, ""},
        {"NotificationClosed", 2U, 4, ""},
        {"NotificationClosed", 4U, 0, ""},
    };
    // The fake numbers its notifications from 1, one for each case, so counting along gives the id
    // to signal.
    uint notification = 0;
    for (const auto& [signal, detail, reason, action] : cases) {
        const auto answers = device.send(Operations::ShowToast, listToast);
        // Waits until the toast is shown; a signal raised earlier would find no notification to
        // end.
        answers->at(0);
        // Must be ignored, or the second answer would carry the wrong reason.
        desktop.raise("NotificationClosed", {99U, 3U}); // another program's
        desktop.raise(signal, {++notification, detail});

        const Answer end = answers->at(1);
        EXPECT_EQ(end.json()["reason"], reason);
        EXPECT_EQ(end.json()["action"], action);
        EXPECT_TRUE(end.done);
    }
}

TEST(ToastService, EndsQuietlyWithoutANotificationService)
{
    BusDevice device(BusDevice::settings({}, "a"));

    const Answer answer = device.ask(Operations::ShowToast, listToast);

    // The missing service is no failure of the request: the code is 0, and reason 0 ends the toast
    // at once.
    EXPECT_EQ(answer.code, 0);
    EXPECT_EQ(answer.json()["reason"], 0);
    EXPECT_TRUE(answer.done);
}
