#pragma once

#include "tests/e2e/support/host_process.h"

#include <gtest/gtest.h>

namespace Testing {

/// Waits until the host shows a window of that title, such as one of its own messages.
[[nodiscard]] testing::AssertionResult showsWindow(const HostProcess& host, const QString& title);

/// The host's cloud configuration as a file for "--config", item id to values.
QStringList configured(const HostProcess& host, const QByteArray& items);

} // namespace Testing
