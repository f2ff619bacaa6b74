/*
 * Waits for a host's window to appear under an exact title, and writes a cloud configuration into
 * the host's home as start options.
 */
#include "tests/e2e/support/host_dialogs.h"

#include "tests/support/desktop.h"
#include "tests/support/testing.h"

namespace Testing {

testing::AssertionResult showsWindow(const HostProcess& host, const QString& title)
{
    // xdotool takes the name as a regular expression, so the anchors keep a longer title from
    // matching.
    const QStringList search{
        "search", "--all",          "--onlyvisible", "--pid", QString::number(host.processId()),
        "--name", '^' + title + '$'};
    if (waitUntil([&] { return !xdotool(search).trimmed().isEmpty(); }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "no window \"" << qPrintable(title) << "\" appeared";
}

QStringList configured(const HostProcess& host, const QByteArray& items)
{
    return {"--config", writeFile(host.path("config.json"), items)};
}

} // namespace Testing
