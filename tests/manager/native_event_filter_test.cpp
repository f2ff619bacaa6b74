/*
 * Sends system messages to a running manager and checks what it notes in the settings and the
 * usage log. Whether the panel has been shown decides if the end of a log-on is recorded.
 */
#include "sdk/os/system_message.h"
#include "sdk/runtime/settings.h"
#include "tests/support/running_manager.h"
#include "tests/support/testing.h"

#include <QAbstractEventDispatcher>

using namespace Testing;
using zvort::os::SystemMessage;

namespace {

// Gives an invalid QVariant as long as nothing has been written, which tells "not noted" from any
// stored value.
QVariant downSystem()
{
    return zvort::KPluginsSettings(QSettings::UserScope).value("zvorelvane/down_system");
}

} // namespace

TEST(NativeEventFilter, NotesTheEndOfALogOnOnlyAfterThePanelWasShown)
{
    const RunningManager manager;
    zvort::os::deliver(SystemMessage::EndOfLogOn);
    EXPECT_FALSE(downSystem().isValid());

    KRelvaneMgr::statistics()->setPanelShown(true);
    zvort::os::deliver(SystemMessage::Suspend);
    zvort::os::deliver(SystemMessage::EndOfLogOn);
    EXPECT_EQ(downSystem(), 1);
    EXPECT_EQ(host().usage.of("file_tranfer_downsystem").size(), 1);
}

TEST(NativeEventFilter, DoesNotReadEventsOfOtherTypes)
{
    const RunningManager manager;
    // With the panel marked as shown, the event type is the one thing left to keep this from being
    // noted. The filter has to compare the type name before it reads the pointer.
    KRelvaneMgr::statistics()->setPanelShown(true);
    SystemMessage lookalike = SystemMessage::EndOfLogOn;
    long result = 0;

    EXPECT_FALSE(QCoreApplication::eventDispatcher()->filterNativeEvent("xcb_generic_event_t",
                                                                        &lookalike, &result));
    EXPECT_FALSE(downSystem().isValid());
}
