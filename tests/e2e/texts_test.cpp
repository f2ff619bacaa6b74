/*
 * Sends texts between two running devices and checks that both list them once, in order and
 * lastingly. The desk does most of the sending, while the laptop is opened, quit and configured at
 * chosen moments, so that texts reach it live or only after it was away. The tests wait for a
 * certain text to show before they compare whole lists, since a list read too early could lack
 * entries. Other tests delete or clear texts, or spoil the desk's store, and look at the result
 * after a restart.
 */
#include "tests/e2e/support/device.h"
#include "tests/support/testing.h"

#include <QDir>
#include <QSettings>

using namespace Testing;
using testing::ElementsAre;

struct Texts : TwoDevices
{
    /// Once the laptop has cleared its list and started again, it lists only what comes next.
    void expectOnlyWhatComesAfterTheClearing()
    {
        // Its first page shows either what came back or that there is nothing.
        ASSERT_TRUE(laptop.check(
            "!document.querySelector('.empty').hidden || document.querySelector('.message')"));
        EXPECT_THAT(laptop.messages(), ElementsAre());
        // Also marks the moment to look again: cleared texts that came back along with the new one
        // would stand beside it in the list.
        desk.write("after");
        ASSERT_TRUE(laptop.shows("after"));
        EXPECT_THAT(laptop.messages(), ElementsAre("after"));
    }
};

// Runs its tests once with each transport, apart from the fixture whose tests need no such choice.
struct TextsOverTransport : TwoDevices, testing::WithParamInterface<const char*>
{
};

// The transport becomes the end of the test's name, as in "/core", so a failure tells which one it
// was.
INSTANTIATE_TEST_SUITE_P(E2e, TextsOverTransport, testing::Values("core", "ipc"),
                         [](const auto& info) { return info.param; });

TEST_P(TextsOverTransport, GoEachWayAndAreThereAfterARestart)
{
    const QStringList transport{"--transport", GetParam()};
    // Holds markup, a quote, pattern characters and a QString placeholder. Any step that
    // interpreted the text instead of carrying it would change it.
    const QString question = "Is <b>50%</b> it's_fair & %1?";
    ASSERT_NO_FATAL_FAILURE(openBoth(transport));

    desk.write(question);
    ASSERT_TRUE(laptop.shows(question));
    laptop.write("Yes");
    ASSERT_TRUE(desk.shows("Yes"));
    // Each side has to show its own text as well as the other's before the lists are compared.
    ASSERT_TRUE(desk.shows(question));
    ASSERT_TRUE(laptop.shows("Yes"));
    EXPECT_THAT(desk.messages(), ElementsAre(question, "Yes"));
    EXPECT_THAT(laptop.messages(), ElementsAre(question, "Yes"));

    EXPECT_EQ(desk.quit(), 0);
    ASSERT_TRUE(desk.open(transport));
    EXPECT_TRUE(desk.shows(question));
    EXPECT_THAT(desk.messages(), ElementsAre(question, "Yes"));

    // People send themselves passwords.
    for (const Device* device : {&desk, &laptop})
        EXPECT_FALSE(readFile(device->path("logs/relvane.log")).contains("it's_fair"));
}

TEST_F(Texts, ReachADeviceThatWasAwayEachOnceAndInOrder)
{
    ASSERT_NO_FATAL_FAILURE(openBoth());
    desk.write("before");
    ASSERT_TRUE(laptop.shows("before"));
    EXPECT_EQ(laptop.quit(), 0);
    // The laptop has to be gone in the desk's eyes too, so that the texts that follow are sent to
    // an absent device.
    ASSERT_TRUE(desk.sees(0));

    // More than one pull brings, so that paging has a hole to fill.
    constexpr int missed = 130;
    desk.sendTexts(missed);
    desk.write("last");
    ASSERT_TRUE(desk.shows("last"));
    // The list comes to 132 entries: "before", then m0 to m129, then "last".
    QStringList expected{"before"};
    for (int i = 0; i < missed; ++i)
        expected.append(QString("m%1").arg(i));
    expected.append("last");

    ASSERT_TRUE(laptop.open());
    ASSERT_TRUE(laptop.shows("last"));
    laptop.scrollToStart(expected.size());
    // Comparing the whole list catches a text that is missing, doubled or out of place, also where
    // two pulls meet.
    EXPECT_EQ(laptop.messages(), expected);
}

TEST_F(Texts, ThatWereDeletedOrClearedStayGone)
{
    ASSERT_TRUE(desk.open());
    for (const char* text : {"one", "two"}) {
        desk.write(text);
        ASSERT_TRUE(desk.shows(text));
    }

    desk.press("one", "Message actions");
    desk.choose("Delete");
    // Waits until the page has dropped the text, so that the quit does not overtake the deletion.
    ASSERT_TRUE(desk.page.waitFor("!" + Device::element("one")));
    EXPECT_EQ(desk.quit(), 0);
    ASSERT_TRUE(desk.open());
    // The other text has to survive, which shows that the deletion took no more than the one
    // chosen.
    EXPECT_THAT(desk.messages(), ElementsAre("two"));

    ASSERT_TRUE(desk.clearAll());
    EXPECT_EQ(desk.quit(), 0);
    ASSERT_TRUE(desk.open());
    EXPECT_THAT(desk.messages(), ElementsAre());
}

TEST_F(Texts, ThatWereClearedStayGoneWhenTheCloudHasThemStill)
{
    ASSERT_TRUE(desk.open());
    // More than the laptop pulls when it comes, so that it has older ones only in the cloud.
    desk.sendTexts(80);
    desk.write("last");
    ASSERT_TRUE(desk.shows("last"));
    ASSERT_TRUE(laptop.open());
    ASSERT_TRUE(laptop.shows("last"));

    ASSERT_TRUE(laptop.clearAll());
    // The restart makes the laptop build its list anew, while the cloud still has the 81 texts.
    EXPECT_EQ(laptop.quit(), 0);
    ASSERT_TRUE(laptop.open());
    ASSERT_NO_FATAL_FAILURE(expectOnlyWhatComesAfterTheClearing());
}

TEST_F(Texts, ThatWereClearedWithPullingOffStayGoneWhenPullingIsTurnedOn)
{
    // The configuration comes some time after the start, and holds from the next one.
    const auto turnPulling = [this](bool on) -> testing::AssertionResult {
        const QString config =
            QString(R"({"2047": {"softbus_pull_msg_switch": %1}})").arg(on ? "true" : "false");
        // This start only receives the configuration; the caller's next open() is the one that
        // runs under it.
        if (const auto opened =
                laptop.open({"--config", writeFile(host().path("config.json"), config.toUtf8())});
            !opened)
            return opened;
        const QString settings = laptop.path("settings/plugins.ini");
        // Each try makes a new QSettings, so that it sees what the host has written to the file
        // meanwhile.
        const bool turned = waitUntil([&] {
            return QSettings(settings, QSettings::IniFormat).value("zvorelvane/pullmsgswitch")
                   == (on ? "true" : "false");
        });
        // quit() stands first so that the laptop is ended even if the value never came.
        if (laptop.quit() != 0 || !turned)
            return testing::AssertionFailure() << "pulling is not turned " << (on ? "on" : "off");
        return testing::AssertionSuccess();
    };
    // Done before anything is sent, and it leaves the laptop closed, so the texts below find it
    // away.
    ASSERT_TRUE(turnPulling(false));
    ASSERT_TRUE(desk.open());
    // Sent while the laptop is away, more than it fetches, so that the cloud has older ones still.
    desk.sendTexts(80);
    desk.write("away");
    ASSERT_TRUE(desk.shows("away"));
    ASSERT_TRUE(laptop.open());
    // Both devices have to be connected before the next text, which is meant to reach the laptop
    // while it runs.
    ASSERT_TRUE(laptop.sees(1));
    // Told to the laptop with its number.
    desk.write("last");
    ASSERT_TRUE(laptop.shows("last"));
    ASSERT_TRUE(laptop.clearAll());
    EXPECT_EQ(laptop.quit(), 0);

    // Starts and quits the laptop once more, so pulling is on only from the open() after it.
    ASSERT_TRUE(turnPulling(true));
    ASSERT_TRUE(laptop.open());
    ASSERT_NO_FATAL_FAILURE(expectOnlyWhatComesAfterTheClearing());
}

TEST_F(Texts, GoOnInAFreshStoreWhenTheOldOneCannotBeRead)
{
    // Lies in place of the store before the desk's first start, and is no database that could be
    // opened.
    const QByteArray rubbish(8192, 'x');
    writeFile(desk.path("users/local/relvane.db"), rubbish);
    ASSERT_NO_FATAL_FAILURE(openBoth());

    desk.write("fresh");
    ASSERT_TRUE(laptop.shows("fresh"));
    EXPECT_EQ(desk.quit(), 0);
    ASSERT_TRUE(desk.open());
    // Found after a restart, the text must have come from the new store on disk and not from
    // memory.
    EXPECT_TRUE(desk.shows("fresh"));

    const QDir folder(desk.path("users/local"));
    const QStringList aside = folder.entryList({"relvane.db.unreadable-*"});
    // The desk has started twice by now; a single file shows that the second start accepted the
    // fresh store.
    ASSERT_EQ(aside.size(), 1);
    // The unreadable store is put aside unchanged, byte for byte, and the log has to name where it
    // went.
    EXPECT_EQ(readFile(folder.filePath(aside[0])), rubbish);
    EXPECT_TRUE(readFile(desk.path("logs/relvane.log"))
                    .contains("kept as " + folder.filePath(aside[0]).toUtf8()));
}
