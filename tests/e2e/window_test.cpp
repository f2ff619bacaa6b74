/*
 * Drives the windows of running devices with simulated pointer input and reads the effect back by
 * evaluating JavaScript in their pages. The fixture inherits two devices, and only the last test
 * opens both; the others work with the desk alone. Page offsets become screen positions through
 * the window's own screenX and screenY, and pointer moves are repeated while a page condition is
 * polled. Results arrive asynchronously, so most steps wait for a condition before the next one
 * relies on it.
 */
#include "tests/e2e/support/device.h"
#include "tests/support/desktop.h"
#include "tests/support/fake_appearance.h"
#include "tests/support/testing.h"

#include <QDrag>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

using namespace Testing;

namespace {

struct Window : TwoDevices
{
    /// Keeps the pointer moving around a point until the page's condition holds.
    bool wiggleUntil(QPoint point, const QString& condition)
    {
        // Alternates the x coordinate between one pixel right of the point and the point itself
        // (steps 1, 2, 3 give +1, +0, +1), so that each poll is a real movement. Moving to where
        // the pointer already is would produce no event.
        int step = 0;
        return waitUntil([&] {
            xdotool(
                {"mousemove", QString::number(point.x() + ++step % 2), QString::number(point.y())});
            return desk.page.evaluate(condition).toBool();
        });
    }

    // Asks the page for the window's position on each call, so a result kept from before a move no
    // longer fits the window afterwards.
    QPoint onScreen(int x, int y)
    {
        return {desk.page.evaluate("screenX").toInt() + x,
                desk.page.evaluate("screenY").toInt() + y};
    }
};

/// Stands for a file manager: pressing on it starts dragging its file.
struct DragSource : QWidget
{
    void mousePressEvent(QMouseEvent*) override
    {
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path)});
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        // Queued, because exec() below does not return until the drag has ended. The callback runs
        // in the event loop that exec() spins, while the button is still down.
        QMetaObject::invokeMethod(this, whileDragging, Qt::QueuedConnection);
        drag->exec(Qt::CopyAction);
    }

    QString path;
    std::function<void()> whileDragging;
};

} // namespace

TEST_F(Window, IsMovedAndClosedByThePagesTitleBar)
{
    ASSERT_TRUE(desk.open());
    const QPoint grip = onScreen(250, 25);
    // Taken before the press, as the position to measure the move against: a window at 100 has to
    // reach 130.
    const int left = onScreen(0, 0).x();

    xdotool({"mousemove", QString::number(grip.x()), QString::number(grip.y()), "mousedown", "1"});
    EXPECT_TRUE(wiggleUntil(grip + QPoint(30, 0), QString("screenX >= %1").arg(left + 30)));
    xdotool({"mouseup", "1"});

    // Computed afresh, since the window is no longer where it was when the grip was worked out.
    clickAt(onScreen(695, 25));
    EXPECT_TRUE(waitUntil([&] { return !desk.isRunning(); }));
}

TEST_F(Window, TurnsDarkWithTheDesktop)
{
    // Has to exist before the desk opens, which reads its first theme from it.
    const FakeAppearance appearance;
    ASSERT_TRUE(desk.open());
    const QString theme = "document.documentElement.dataset.theme";
    EXPECT_EQ(desk.page.evaluate(theme), "light");

    appearance.preferDark();

    EXPECT_TRUE(desk.page.waitFor(theme + " === 'dark'"));
}

TEST_F(Window, SendsAFileThatIsDroppedOnIt)
{
    ASSERT_TRUE(desk.open());
    DragSource source;
    source.path = writeFile(host().path("dropped é.bin"), "content");
    source.whileDragging = [&] {
        EXPECT_TRUE(
            wiggleUntil(onScreen(360, 300), "document.querySelector('.drop-zone.ready') !== null"));
        // The release is the drop, and it also lets the source's exec() return. It follows even if
        // the drop zone never got ready, so the drag cannot stay open.
        xdotool({"mouseup", "1"});
    };
    source.setGeometry(1400, 780, 100, 100);
    source.show();
    ASSERT_TRUE(waitUntil([&] { return source.isActiveWindow(); }));

    const QPoint centre = source.mapToGlobal(source.rect().center());
    xdotool(
        {"mousemove", QString::number(centre.x()), QString::number(centre.y()), "mousedown", "1"});

    EXPECT_TRUE(desk.shows("dropped é.bin"));
}

TEST_F(Window, LoadsOlderMessagesWithoutMovingTheOnesInView)
{
    ASSERT_TRUE(desk.open());
    desk.sendTexts(50);
    desk.write("last");
    ASSERT_TRUE(desk.shows("last"));
    EXPECT_EQ(desk.quit(), 0);
    ASSERT_TRUE(desk.open());
    // Of the 51 messages sent, m0 to m49 and "last", the newest 20 are shown: m31 to m49 and
    // "last". That makes m31 the topmost one.
    ASSERT_EQ(desk.messages().size(), 20);

    const QString position = Device::element("m31") + ".getBoundingClientRect().y";
    // scrollTo() returns undefined, so the || goes on to the position. Both happen in one
    // evaluation, which reads the position before older messages can be added above.
    const QJsonValue before =
        desk.page.evaluate("document.querySelector('.scroller').scrollTo(0, -1e7) || " + position);

    ASSERT_TRUE(desk.page.waitFor("document.querySelectorAll('.message').length === 40"));
    EXPECT_NEAR(desk.page.evaluate(position).toDouble(), before.toDouble(), 1);
}

TEST_F(Window, KeepsWhatItShowsAsItIsWhenHistoryRepeatsIt)
{
    ASSERT_TRUE(desk.open());
    for (const char* text : {"one", "two"}) {
        desk.write(text);
        ASSERT_TRUE(desk.shows(text));
    }
    // The counter goes back to 0 on each evaluation, so the second wait cannot be satisfied by the
    // first answer.
    const QString askForHistory = R"(void (window.historyAnswers = 0,
        clientAPI.on("event.softbuss.query.msg", () => ++window.historyAnswers),
        clientAPI.call("relvane", "queryMsglist", { curMsgId: "0", count: 20, queryType: 0 })))";
    desk.page.evaluate(askForHistory);
    ASSERT_TRUE(desk.page.waitFor("window.historyAnswers > 0"));

    // The user selects a word, and a page of history comes that holds nothing new.
    desk.page.evaluate(QString(R"(void (window.bubble = %1.querySelector(".bubble"),
        getSelection().selectAllChildren(window.bubble)))")
                           .arg(Device::element("one")));
    desk.page.evaluate(askForHistory);
    ASSERT_TRUE(desk.page.waitFor("window.historyAnswers > 0"));

    // An element that was replaced, even by an identical one, is no longer connected, and the
    // selection inside it would be lost too.
    EXPECT_TRUE(desk.page.evaluate("window.bubble.isConnected").toBool());
    EXPECT_EQ(desk.page.evaluate("getSelection().toString()").toString(), "one");
}

TEST_F(Window, ShowsOnlyTheNewestPagesAtTheEndAndTheRestWhenScrolledBack)
{
    ASSERT_NO_FATAL_FAILURE(openBoth());
    constexpr int sent = 90;
    desk.sendTexts(sent);
    QStringList expected;
    for (int i = 0; i < sent; ++i)
        expected.append(QString("m%1").arg(i));
    ASSERT_TRUE(laptop.shows(expected.last()));
    ASSERT_TRUE(laptop.page.waitFor("document.querySelectorAll('.message').length <= 60"));
    // With 90 sent and 60 kept, the list starts at index 30 and holds m30 to m89.
    EXPECT_EQ(laptop.messages(), expected.mid(sent - 60));

    laptop.scrollToStart(sent);
    EXPECT_EQ(laptop.messages(), expected);
}
