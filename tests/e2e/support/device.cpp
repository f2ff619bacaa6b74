/*
 * Turns what a person does and sees on a device into scripts for its page and real pointer and
 * keyboard input. Scripts find the messages and buttons and give their place on the screen, and
 * the pointer then clicks there. Conditions go through check(), which waits for them and, on
 * failure, reports what the page shows. Clicks need a window that is visible and in its final
 * place, so awaitMainPage() has to succeed before any of them.
 */
#include "tests/e2e/support/device.h"

#include "tests/support/desktop.h"
#include "tests/support/testing.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace Testing {

namespace {

// A script for an array, so that callers can append find(), map() or filter() to it.
constexpr char captions[] = "[...document.querySelectorAll('.bubble, .message .file-name')]";

/// Of the devices of the running test; the next test's come after these are gone.
int liveDevices = 0;

// The first window covers 40 to 760, being 720 wide, and so stays clear of the second at 820. The
// destructor counts down again, which gives the next test's first device the left place.
int nextLeft()
{
    // A third device lies over the second, and so is best left alone by the pointer.
    return liveDevices++ == 0 ? 40 : 820;
}

QString jsList(const QStringList& texts)
{
    return QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact);
}

// Gives undefined while the container or the button is missing, so that click() goes on waiting.
// The text only has to start with the label, and the first such button wins.
QString button(const QString& container, const QString& label)
{
    return QString("[...%1?.querySelectorAll('button') ?? []].find((b) => "
                   "b.textContent.startsWith(%2) || b.title === %2)")
        .arg(container, jsLiteral(label));
}

} // namespace

Device::Device(const TestServer& server, const QString& name, const QStringList& options)
    : Device(server.address(), name, options)
{
}

Device::Device(const Bus::ServerAddress& server, const QString& name, const QStringList& options)
    : HostProcess(server, name, options)
    , m_left(nextLeft())
{
}

Device::~Device()
{
    --liveDevices;
}

testing::AssertionResult Device::open(const QStringList& files)
{
    start(files);
    return awaitMainPage();
}

testing::AssertionResult Device::awaitMainPage()
{
    if (!page.attach(debugAddress(), "index.html"))
        return testing::AssertionFailure() << "no main page";
    // The first page of the history has come when there is a message, or word that there is none.
    if (auto loaded = check("document.querySelector('.message, .empty:not([hidden])')"); !loaded)
        return loaded;
    // Waits for the window with exactly this title, so that a send panel of the same process is
    // not moved instead.
    xdotool({"search", "--sync", "--all", "--onlyvisible", "--pid", QString::number(processId()),
             "--name", "^Ulvex relvane$", "windowmove", QString::number(m_left), "60"});
    // The move takes effect later, and click() works from screenX, so the page itself has to
    // report the new place.
    return check(QString("screenX === %1 && innerWidth === 720").arg(m_left));
}

testing::AssertionResult Device::sees(int onlineDevices)
{
    return check(
        QString("document.querySelectorAll('.devices .online').length === %1").arg(onlineDevices));
}

QStringList Device::messages()
{
    return page.evaluate(QString("%1.map((e) => e.textContent)").arg(captions))
        .toVariant()
        .toStringList();
}

// While the message is not listed the phase is undefined, which equals no phase, so the wait goes
// on.
testing::AssertionResult Device::shows(const QString& message, const QString& phase)
{
    return check(QString("%1?.dataset.phase === '%2'").arg(element(message), phase));
}

QString Device::phaseOf(const QString& message)
{
    return page.evaluate(element(message) + "?.dataset.phase").toString();
}

// A message that is not listed at all is returned too. Of two with the same caption, one that is
// done is enough.
QStringList Device::notDone(const QStringList& messages)
{
    const QString script = R"(%1.filter((caption) => !%2.some((e) =>
        e.textContent === caption && e.closest(".message").dataset.phase === "done")))";
    return page.evaluate(script.arg(jsList(messages), captions)).toVariant().toStringList();
}

testing::AssertionResult Device::listsOnce(const QStringList& expected)
{
    // scrollTo() returns undefined, so the condition after || decides. Each new try scrolls up
    // again and so asks for the next older page.
    const QString script = R"(document.querySelector(".scroller").scrollTo(0, -1e7)
        || ((shown) => %1.every((caption) => shown.includes(caption)))(%2.map((e) => e.textContent)))";
    // One arg() call fills both places, so a "%2" within a message's text is left alone.
    const auto complete = check(script.arg(jsList(expected), captions));
    if (!complete)
        return complete;
    const QStringList shown = messages();
    // With "a" and "b" expected, a page that lists a, b, a has passed the wait above but fails
    // here, as "a" counts 2.
    for (const QString& message : expected) {
        if (shown.count(message) != 1)
            return testing::AssertionFailure()
                   << qPrintable(message)
                   << " is not listed once in: " << qPrintable(shown.join(", "));
    }
    return testing::AssertionSuccess();
}

void Device::submit(const QString& text)
{
    // Setting the value fires no event, so the page has to be told by one. The braces keep "input"
    // local, so that the script can run again.
    page.evaluate(QString(R"({
        const input = document.querySelector("textarea");
        input.value = %1;
        input.dispatchEvent(new Event("input"));
        document.querySelector(".composer .primary").click();
    })")
                      .arg(jsLiteral(text)));
}

void Device::write(const QString& text)
{
    click(page, "document.querySelector('textarea')");
    // The keys go to whatever has the focus, so typing earlier could lose the first letters.
    ASSERT_TRUE(check("document.hasFocus() && document.activeElement.matches('textarea')"));
    // The "--" lets a text begin with a dash without being read as an option.
    xdotool({"type", "--", text});
    xdotool({"key", "Return"});
}

void Device::sendTexts(int count)
{
    page.evaluate(QString(R"((async () => {
        for (let i = 0; i < %1; ++i) await clientAPI.call("relvane", "sendMsg", { type: "text", text: `m${i}` });
    })())")
                      .arg(count));
}

void Device::press(const QString& message, const QString& label)
{
    click(page, button(element(message), label));
}

void Device::choose(const QString& label)
{
    click(page, button("document.querySelector('dialog[open]')", label));
}

testing::AssertionResult Device::clearAll()
{
    click(page, "document.querySelector('[title=Menu]')");
    choose("Clear all messages");
    // Without this wait "Clear all" could match the menu's "Clear all messages", as button()
    // compares only the start.
    if (testing::AssertionResult asked = check("document.querySelector('.question')"); !asked)
        return asked;
    choose("Clear all");
    return check("!document.querySelector('.message')");
}

void Device::scrollToStart(int expectedMessages)
{
    EXPECT_TRUE(
        check(QString("document.querySelector('.scroller').scrollTo(0, -1e7) || %1.length >= %2")
                  .arg(captions, QString::number(expectedMessages))));
}

void Device::click(PageDriver& page, const QString& element)
{
    ASSERT_TRUE(page.waitFor(element)) << qPrintable(element);
    // Resolves on the element's click, so that the next step cannot overtake this one.
    const QJsonValue centre = page.evaluate(QString(R"({
        const target = %1;
        target.scrollIntoView({ block: "nearest" });
        window.clicked = new Promise((done) => addEventListener("click", () => done(true), { capture: true, once: true }));
        const box = target.getBoundingClientRect();
        [screenX + box.x + box.width / 2, screenY + box.y + box.height / 2].map(Math.round);
    })")
                                                .arg(element));
    // With the window at 40, 60 and a box at 600, 800 of 81 by 40, this is 681, 880.
    clickAt({centre[0].toInt(), centre[1].toInt()});
    page.evaluate("window.clicked");
}

// The whole caption has to match, and the first match counts. Callers go on with "?." as it gives
// undefined for an unlisted message.
QString Device::element(const QString& message)
{
    return QString("%1.find((e) => e.textContent === %2)?.closest('.message')")
        .arg(captions, jsLiteral(message));
}

testing::AssertionResult Device::check(const QString& condition)
{
    if (page.waitFor(condition))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << qPrintable(condition) << " never held; the page of " << qPrintable(path(""))
           << " shows:\n"
           << qPrintable(page.evaluate("document.body?.innerText").toString());
}

namespace {

/// Starts the devices together, and waits until each sees the others.
void openAndMeet(const QList<Device*>& devices, const QStringList& options)
{
    // All are started before the first wait, so that they load side by side.
    for (Device* device : devices)
        device->start(options);
    for (Device* device : devices)
        ASSERT_TRUE(device->awaitMainPage());
    // A device does not count itself: of three, each has to see two.
    for (Device* device : devices)
        ASSERT_TRUE(device->sees(devices.size() - 1));
}

} // namespace

void TwoDevices::openBoth(const QStringList& options)
{
    openAndMeet({&desk, &laptop}, options);
}

void ThreeDevices::openAll()
{
    openAndMeet({&desk, &laptop, &tablet}, {});
}

} // namespace Testing
