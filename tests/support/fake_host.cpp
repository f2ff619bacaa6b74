#include "tests/support/fake_host.h"

#include "sdk/runtime/dirs.h"
#include "tests/support/files.h"

namespace Testing {

FakeHost::FakeHost(int& argc, char** argv, const QString& home)
    : KCoreApplication(argc, argv)
    , cloud(home + "/users")
    , m_home(home)
{
    setQuitOnLastWindowClosed(false);
    zvort::dirs::setLayout({.installRoot = builtPath("lib"),
                            .frameworks = builtPath("lib"),
                            .launchExe = path("launcher"),
                            .documents = path("documents"),
                            .settings = path("settings"),
                            .locks = path("locks")});
    setServices({.account = &account,
                 .cloud = &cloud,
                 .cloudConfig = &config,
                 .domains = &domains,
                 .entries = &entries,
                 .log = &log,
                 .machine = &machine,
                 .plugins = &plugins,
                 .timing = &timing,
                 .translators = &translators,
                 .uris = &uris,
                 .usage = &usage});
    m_services = services();
    cloud.signIn("u1");
}

void FakeHost::reset()
{
    setServices(m_services);
    log.lines.clear();
    cloud.calls.clear();
    push.messages.clear();
    uris.opened.clear();
    usage.events.clear();
}

FakeHost& host()
{
    return *static_cast<FakeHost*>(KCoreApplication::instance());
}

} // namespace Testing
