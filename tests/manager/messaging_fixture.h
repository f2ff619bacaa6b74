#pragma once

#include "tests/support/broadcasts.h"
#include "tests/support/fake_bus.h"
#include "tests/support/fake_page.h"
#include "tests/support/running_manager.h"
#include "tests/support/testing.h"

namespace Testing {

enum class Pulling { Off, On };

/// The real manager, store, proxy and main panel against a scripted cloud. The panel holds a blank
/// document, so that the test can play its page. Toasts are available.
class MessagingTest : public testing::Test
{
protected:
    explicit MessagingTest(Pulling pulling);

    /// Creates the panel, hidden, and reports its page as loaded.
    void loadPage();
    void activatePanel();
    bool isPanelVisible() const;

    /// Each returns once the module has dealt with it.
    void broadcast(const QString& text);
    void reply(const Operation& operation, const QString& body);
    void settle();

    /// The visible messages, oldest first.
    QList<KRelvane::Msg::KMsg> stored() const;
    QStringList storedTexts() const;

    QList<QJsonObject> shownMsgs() const { return page->eventsOf("event.softbuss.recv.msg"); }
    QStringList shownTexts() const;
    /// The texts of each page of older messages that the page was sent.
    QList<QStringList> historyPages() const;
    /// The second line of each toast.
    QStringList toastLines() const;
    /// "cursor-lastCursor" of each report of handled messages.
    static QStringList acknowledged();

    static QString text(const QString& body) { return payload({{"body", body}}); }

private:
    /// Has to be in place before the manager starts.
    struct Installation
    {
        explicit Installation(Pulling pulling);
    } m_installation;

protected:
    FakeBus bus;
    RunningManager manager;
    std::unique_ptr<FakePage> page;
};

} // namespace Testing
