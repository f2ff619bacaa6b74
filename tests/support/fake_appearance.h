#pragma once

#include "tests/support/desktop.h"

namespace Testing {

/// The desktop's settings portal, on a message bus of its own that later programs find too.
class FakeAppearance
{
public:
    FakeAppearance();
    ~FakeAppearance();

    /// Announces the change to whoever listens by now.
    void preferDark() const;

private:
    const MessageBus m_bus{"DBUS_SESSION_BUS_ADDRESS"};
};

} // namespace Testing
