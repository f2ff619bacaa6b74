#pragma once

#include "tests/e2e/support/host_process.h"
#include "tests/e2e/support/page_driver.h"
#include "tests/host/support/test_server.h"

#include <gtest/gtest.h>

namespace Testing {

/// One of the user's devices, used as a person would: with the real pointer and keyboard.
///
/// A message is named by its text or its file name, and its phase is the page's: "busy", "failed",
/// "waiting" or "done".
class Device : public HostProcess
{
public:
    /// Does not start it yet. The first device of a test takes the left half of the screen, the
    /// others the right.
    Device(const TestServer& server, const QString& name, const QStringList& options = {});
    /// On a server under another address, such as its name over TLS.
    Device(const Bus::ServerAddress& server, const QString& name, const QStringList& options = {});
    ~Device();

    /// Starts the host and waits for its main page.
    [[nodiscard]] testing::AssertionResult open(const QStringList& files = {});
    /// Waits for the main page of a host that has been started.
    [[nodiscard]] testing::AssertionResult awaitMainPage();
    /// Waits until the title bar shows that many other devices online.
    [[nodiscard]] testing::AssertionResult sees(int onlineDevices);

    /// Each message's text or file name, from the top.
    QStringList messages();
    /// Waits until the message is listed in that phase.
    [[nodiscard]] testing::AssertionResult shows(const QString& message,
                                                 const QString& phase = "done");

    /// Empty when the message is not listed.
    QString phaseOf(const QString& message);
    /// Those of the messages that are in another phase than "done".
    QStringList notDone(const QStringList& messages);
    /// Pages back until all of these are listed, and fails when one is listed twice.
    [[nodiscard]] testing::AssertionResult listsOnce(const QStringList& expected);
    /// Waits until the script is truthy; a failure tells what the page shows.
    [[nodiscard]] testing::AssertionResult check(const QString& condition);

    /// Sends the text from the composer without the keyboard, which is too slow for many.
    void submit(const QString& text);
    /// Types the text into the composer and presses Enter.
    void write(const QString& text);
    /// Sends "m0" to "m<count - 1>" through the bridge, one after the other, as fast as it goes.
    void sendTexts(int count);
    /// Clicks the button of that label in the message, or in the menu that is open.
    void press(const QString& message, const QString& label);
    void choose(const QString& label);
    /// Clears all messages from the title bar's menu, and waits until none is listed.
    [[nodiscard]] testing::AssertionResult clearAll();
    /// Scrolls up until no older page comes.
    void scrollToStart(int expectedMessages);

    /// Waits until the script gives an element of the page, and clicks it.
    static void click(PageDriver& page, const QString& element);

    /// Where received files go.
    QString downloaded(const QString& name) const { return path("documents/Ulvex/local/" + name); }

    /// A script for the message's element.
    static QString element(const QString& message);

    PageDriver page;

private:
    const int m_left;
};

/// Two devices of one user, on a server of their own.
struct TwoDevices : testing::Test
{
    /// Starts both, with further options, and waits until they see each other.
    void openBoth(const QStringList& options = {});

    TestServer server;
    Device desk{server, "Desk"};
    Device laptop{server, "Laptop"};
};

/// Three devices of one user, for what goes to one of the others and not to both.
struct ThreeDevices : testing::Test
{
    /// Starts all three and waits until each sees the other two.
    void openAll();

    TestServer server;
    Device desk{server, "Desk"};
    Device laptop{server, "Laptop"};
    Device tablet{server, "Tablet"};
};

} // namespace Testing
