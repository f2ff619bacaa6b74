#include "tests/support/test_main.h"

#include "tests/support/fake_host.h"
#include "tests/support/files.h"
#include "tests/support/virtual_display.h"

#include <QDir>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <thread>
#include <unistd.h>

/// The browser engine and the font library leave some of their process-wide state allocated at
/// exit, Qt its registered resource files, and the off-screen platform its screen. libnats loses
/// the buffer of a message that it was still reading when the connection closed.
extern "C" const char* __lsan_default_suppressions() // NOLINT(bugprone-reserved-identifier)
{
    return "leak:libQt5WebEngineCore.so\n"
           "leak:libfontconfig.so\n"
           "leak:QResource::registerResource\n"
           "leak:libqoffscreen.so\n"
           "leak:natsBuf_Create\n";
}

/// The sanitizer's guess at the bounds of a loaded library's thread-local storage is now and then
/// wrong, and its leak check then crashes.
extern "C" const char* __asan_default_options() // NOLINT(bugprone-reserved-identifier)
{
    return "intercept_tls_get_addr=0";
}

namespace Testing {

namespace {

/// Keeps a test, and whatever it starts, away from the developer's files and desktop.
void isolate(const QString& home)
{
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home));
    for (const char* name : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                             "DISPLAY", "WAYLAND_DISPLAY", "RELVANE_TOKEN"})
        qunsetenv(name);
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent");
    qputenv("LC_ALL", "C.UTF-8");

    qputenv("QT_QUICK_BACKEND", "software");
    // The GL driver leaks and is then unloaded, so that no suppression could name it.
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --log-level=3");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    // For the programs that a test starts.
    const QString suppressions = writeFile(home + "/.leaks", __lsan_default_suppressions());
    qputenv("ASAN_OPTIONS", __asan_default_options());
    qputenv("LSAN_OPTIONS", "print_suppressions=0:suppressions=" + QFile::encodeName(suppressions));
}

bool hasThreadNamed(std::string_view name)
{
    std::error_code error;
    for (const auto& thread : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(thread.path() / "comm");
        std::string threadName;
        if (std::getline(comm, threadName) && threadName == name)
            return true;
    }
    return false;
}

/// Qt ends the thread behind its D-Bus connections as the process exits, and waits until the
/// thread has finished its work but not until it has let go of its thread data. The leak check,
/// which comes last, then sees that data lost if it comes too soon.
void awaitQtsBusThread()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (hasThreadNamed("QDBusConnection") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

/// A test that takes a service away from the host would leave the tests after it in the same
/// process without it, and what one test made the services hear would count for the next.
class HostReset : public testing::EmptyTestEventListener
{
    void OnTestEnd(const testing::TestInfo&) override { host().reset(); }
};

} // namespace

int runTests(int argc, char** argv, Screen screen)
{
    testing::InitGoogleMock(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    const QTemporaryDir home(QDir::temp().filePath("relvane-XXXXXX"));
    isolate(home.path());
    // Before Qt has anything to tear down at exit, so that this runs after it.
    std::atexit(awaitQtsBusThread);

    std::optional<VirtualDisplay> display;
    if (screen == Screen::X11)
        display.emplace();
    qputenv("QT_QPA_PLATFORM", display ? "xcb" : "offscreen");

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    const FakeHost host(argc, argv, home.path());
    testing::UnitTest::GetInstance()->listeners().Append(new HostReset);
    return RUN_ALL_TESTS();
}

} // namespace Testing
