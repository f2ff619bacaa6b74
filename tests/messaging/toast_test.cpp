/*
 * Follows the message toast from the request that shows it to the usage reports on its end. A test
 * has the notice show messages, takes the request off the fake bus and plays the desktop's part by
 * sending back a toast ID and a reason. Task ID -1 asks for a new toast, while a known ID updates
 * the toast that is up, whose message count goes on growing. Shown and Updated keep the toast
 * alive; the other reasons end it, and the next request starts again with -1. Until the first ID
 * is known, further messages and a wish to close have to wait.
 */
#include "tests/support/broadcasts.h"
#include "tests/support/fake_bus.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/running_manager.h"
#include "tests/support/testing.h"

using namespace Testing;
using KRelvane::Msg::KMsg;

namespace {

enum Reason { Shown = 1, Updated = 2, Used = 3, Dismissed = 4, Withdrawn = 5, TimedOut = 7 };

struct Toast : testing::Test
{
    // The body runs after the members are built, so the path is set with the manager already
    // running but before a test shows a toast.
    Toast() { host().plugins.paths["softbusfeature"] = "installed"; }

    BusRequest show(const QList<KMsg>& msgs)
    {
        notice->showRightBottomToast(msgs);
        return bus.next(Operations::ShowToast);
    }

    // Plays one answer of the desktop to the given request. A request can be answered several
    // times, as when a toast is first shown and later dismissed. On return the bus is flushed and
    // the manager has settled, so a test can check the effects at once.
    void tell(const BusRequest& request, int reason, const QString& action = {}, int toastId = 40)
    {
        request.progress(
            compactJson({{"toastId", toastId}, {"action", action}, {"reason", reason}}));
        bus.flush();
        manager.settle();
    }

    /// The reports on the toast's end since the last call, without their times.
    static QStringList takeReports()
    {
        QStringList reports;
        for (auto [event, fields] : host().usage.events.all()) {
            // The display period depends on the clock and would make the texts unpredictable. The
            // rest is put together from the event's last word and its values: notice_system_close
            // with the value cancel becomes "close:cancel". An empty value stays visible as
            // nothing before the comma, as in "click:,cancel".
            fields.remove("displayperiod");
            if (event == "notice_system_close" || event == "notice_system_click")
                reports.append(event.section('_', -1) + ':'
                               + QStringList(fields.values()).join(','));
        }
        // This drops the other recorded events too, such as the page shows.
        host().usage.events.clear();
        return reports;
    }

    FakeBus bus;
    RunningManager manager;
    KTransferSoftbussNotice* const notice = KRelvaneMgr::softbussNotice();
};

} // namespace

TEST_F(Toast, SingleFileIsShownWithItsIconAndALink)
{
    // The name has two dots, and the icon comes from the last suffix, ".jpg". The text fields are
    // strings that hold JSON themselves, hence the escaped quotes. The two adjacent raw literals
    // form one text.
    const BusRequest request = show({{.fileName = "holiday.2.jpg"}});

    EXPECT_EQ(request.taskId, -1);
    EXPECT_EQ(request.json(),
              QJsonDocument::fromJson(
                  R"({
        "type": 0, "smallIcon": ":/icons/ulvex_logo.ico", "title": "Ulvex Office",
        "iconPath": ".jpg", "imageWidth": 32, "imageHeight": 32, "heroImage": "",
        "attribution": "", "soundDurationType": 0, "expiration": 60000,
        "actions": [{"text": "open file", "action": "look file"},
                    {"text": "cancel", "action": "ignore"}],
        "inlineHero": false, "windowWidth": 0, "windowHeight": 0, "themeName": "",
        "rccSources": [], "textFieldType": 1, "textFields": [
            "{\"fields\":[{\"action\":\"fileName\",\"click\":false,\"text\":\"holiday.2.jpg\"}]}",
            "{\"fields\":[{\"action\":\"from\",\"click\":false,\"text\":\"from \"},)"
                  R"({\"action\":\"open relvane\",\"click\":true,\"text\":\"Ulvex Relvane\"}]}"
        ]})")
                  .object());
}

TEST_F(Toast, LaterMessagesJoinTheToastUntilItEnds)
{
    const auto expectToast = [](const BusRequest& request, qint64 id, int count,
                                const QString& line) {
        EXPECT_EQ(request.taskId, id);
        EXPECT_EQ(request.json()["textFields"],
                  QJsonArray({QString("from Ulvex Relvane %1 msg").arg(count), line}));
        EXPECT_EQ(host().usage.of("notice_system_pageshow").last()["num"].toInt(), count);
    };

    // Just the first line of a text is shown, whether the break is \r\n or not part of it at all.
    const BusRequest first = show({{.text = "one\r\ntwo"}});
    expectToast(first, -1, 1, "one");
    tell(first, Shown);

    const BusRequest second = show({{.fileName = "a.png"}});
    expectToast(second, 40, 2, "[picture]");
    // The update comes back with a new ID, 41, and the next request has to use that one instead of
    // 40.
    tell(second, Updated, {}, 41);

    // Two messages at once raise the count from 2 to 4, and the line comes from the first of them.
    const BusRequest third = show({{.fileName = "a.pdf"}, {.text = "older"}});
    expectToast(third, 41, 4, "a.pdf");
    tell(third, TimedOut, {}, 41);

    // The end of the toast resets both the ID and the count.
    expectToast(show({{.text = "anew"}}), -1, 1, "anew");
}

TEST_F(Toast, EachEndIsReported)
{
    // Each case must also end its toast, even the unknown action that reports nothing: the next
    // round expects task ID -1 again. Reason 6 has no name in the enum and is reported as "other".
    const std::tuple<int, QString, QStringList> cases[] = {
        {Used, "ignore", {"close:cancel", "click:,cancel"}},
        {Used, "unknown", {}},
        {Dismissed, {}, {"close:close", "click:,close"}},
        {TimedOut, {}, {"close:timerunout"}},
        {6, {}, {"close:other"}},
    };
    for (const auto& [reason, action, reports] : cases) {
        const BusRequest request = show({{.text = "hi"}});
        EXPECT_EQ(request.taskId, -1);
        tell(request, Shown);
        tell(request, reason, action);
        EXPECT_EQ(takeReports(), reports) << "reason " << reason;
    }

    // One that never appeared was not on display since 1970.
    tell(show({{.text = "hi"}}), 6);
    EXPECT_EQ(host().usage.of("notice_system_close").value(0)["displayperiod"], "0");
}

TEST_F(Toast, OpenButtonOpensASingleFileWhereItIs)
{
    const FakeDesktop desktop;
    const QString path = writeFile(host().path("documents/notes.txt"));

    tell(show({{.fileName = "notes.txt", .filePath = path}}), Used, "look file");
    EXPECT_EQ(desktop.openedFiles(), QStringList(path));
    // Here the click is reported before the end, while the cancel button reports the end first.
    // The comparison of the lists fixes that order.
    EXPECT_EQ(takeReports(), QStringList({"click:openfile,open", "close:open"}));

    // A file without a local path is opened by its ID through a URI. In neither case is the panel
    // created.
    tell(show({{.type = KMsgType::CloudFile, .fileId = "f7", .fileName = "a.doc"}}), Used,
         "look file");
    EXPECT_EQ(host().uris.opened.all(), QStringList("zvodrel:////type=open&fileid=f7/"));
    EXPECT_FALSE(manager->isPanelCreated());
}

TEST_F(Toast, SendMyDeviceTipReplacesTheToastOnce)
{
    // With no toast up there is nothing to close, and as long as the tip has no text, asking for
    // it leaves the toast alone. Hence no close request so far.
    notice->closeRightBottomToast("filetransfer");
    tell(show({{.text = "hi"}}), Shown);
    notice->showSendMyDeviceToast();
    EXPECT_TRUE(bus.requestsOf(Operations::CloseToast).isEmpty());

    notice->setSendMyDeviceToastText("tip");
    notice->showSendMyDeviceToast();
    const BusRequest close = bus.next(Operations::CloseToast);
    EXPECT_EQ(close.taskId, 40);
    // The report is made when the toast confirms its withdrawal, and it names what caused the
    // closing.
    tell(close, Withdrawn);
    EXPECT_EQ(takeReports(), QStringList("close:sendtomydevice"));

    // Asking again must not send the tip twice: after both calls there is one broadcast.
    notice->showSendMyDeviceToast();
    ASSERT_EQ(host().push.messages.size(), 1);
    EXPECT_EQ(host().push.messages.all()[0].name, "broadcast");
    EXPECT_EQ(host().push.messages.all()[0].params["broadcastFromSendMyDeviceMsg"], "tip");
}

TEST_F(Toast, NothingIsShownOrKeptWhileTheEntryIsHidden)
{
    // What arrives while the entry is hidden is dropped, not saved up. Otherwise the next toast
    // would count 2 messages.
    host().entries.hidden = QStringList("app/filetransfer");
    notice->showRightBottomToast({{.text = "unseen"}});
    host().entries.hidden.clear();

    EXPECT_EQ(show({{.text = "hi"}}).json()["textFields"],
              QJsonArray({"from Ulvex Relvane 1 msg", "hi"}));
}

TEST_F(Toast, UnreadableReplySilencesItsRequest)
{
    const BusRequest request = show({{.text = "hi"}});
    // The reply lacks the toast ID and the action. From then on the request is deaf, and even the
    // well-formed time-out after it is not reported.
    request.progress(R"({"reason":7})");
    tell(request, TimedOut);

    EXPECT_EQ(takeReports(), QStringList());
}

TEST_F(Toast, MessagesWaitForTheFirstToastsIdAndJoinIt)
{
    const BusRequest first = show({{.text = "one"}});
    // The toast has no ID yet, so a second request could only open a second toast. The two
    // messages are held back instead.
    notice->showRightBottomToast({{.text = "two"}, {.text = "three"}});
    manager.settle();
    EXPECT_EQ(bus.requestsOf(Operations::ShowToast).size(), 1);

    // The ID releases the waiting messages: 1 shown and 2 waiting make 3, with the line from the
    // first that waited.
    tell(first, Shown);
    const BusRequest joined = bus.next(Operations::ShowToast);
    EXPECT_EQ(joined.taskId, 40);
    EXPECT_EQ(joined.json()["textFields"], QJsonArray({"from Ulvex Relvane 3 msg", "two"}));

    tell(joined, Updated);
    tell(joined, Used, "look file");
    EXPECT_TRUE(manager->isPanelCreated()) << "the panel opens for the three";
    EXPECT_EQ(host().usage.of("notice_system_close").value(0)["result"], "open");
}

TEST_F(Toast, OnlyTheToastThatAReplyNamesEnds)
{
    const BusRequest old = show({{.text = "old"}});
    tell(old, Shown);
    notice->closeRightBottomToast("filetransfer");
    tell(bus.next(Operations::CloseToast), Withdrawn);
    EXPECT_EQ(takeReports(), QStringList("close:filetransfer"));

    const BusRequest current = show({{.text = "new"}});
    EXPECT_EQ(current.taskId, -1);
    // The new toast is 41. Neither the late end of 40 on the old request nor an end on the current
    // request that names 40 may touch it, so there are no reports and the next message still joins
    // 41.
    tell(current, Shown, {}, 41);
    tell(old, Dismissed); // the old one's own end, late
    tell(current, TimedOut, {}, 40);
    EXPECT_EQ(takeReports(), QStringList());

    EXPECT_EQ(show({{.text = "newer"}}).taskId, 41);
}

TEST_F(Toast, ShowingThePanelClosesAToastThatIsOnItsWay)
{
    const BusRequest first = show({{.text = "one"}});
    // Closing needs the toast's ID, which is not known before the first reply. The wish is
    // remembered and carried out as soon as the toast reports itself as shown.
    notice->closeRightBottomToast("filetransfer");
    manager.settle();
    EXPECT_TRUE(bus.requestsOf(Operations::CloseToast).isEmpty());

    tell(first, Shown);
    const BusRequest close = bus.next(Operations::CloseToast);
    EXPECT_EQ(close.taskId, 40);
    tell(close, Withdrawn);
    EXPECT_EQ(takeReports(), QStringList("close:filetransfer"));
    EXPECT_TRUE(bus.requestsOf(Operations::ShowToast).size() == 1);
}

TEST_F(Toast, AFirstRequestThatFailsHoldsNothingBack)
{
    const BusRequest first = show({{.text = "one"}});
    notice->showRightBottomToast({{.text = "two"}});
    // The failure ends the wait for an ID. Nothing was displayed, so the count keeps all messages
    // so far: one, two and three make 3 in a new toast.
    first.fail(SoftBus::Error::IpcFailed);
    bus.flush();
    manager.settle();

    const BusRequest again = show({{.text = "three"}});
    EXPECT_EQ(again.taskId, -1);
    EXPECT_EQ(again.json()["textFields"], QJsonArray({"from Ulvex Relvane 3 msg", "three"}));
}
