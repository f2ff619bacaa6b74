/*
 * Checks the built library from outside, as the host application meets it: its exported symbols,
 * the strings in the file and the two entry points, which are resolved by name.
 */
#include "tests/support/testing.h"

#include <QLibrary>
#include <QProcess>

using namespace Testing;

namespace {

QString modulePath()
{
    return builtPath("lib/addons/zvorelvane/libzvorelvane.so");
}

template<typename Function>
Function* resolve(const char* name)
{
    // QLibrary does not unload when it is destroyed, so the returned pointer stays valid. A
    // missing symbol ends the whole test process.
    QLibrary library(modulePath());
    const QFunctionPointer function = library.resolve(name);
    if (!function)
        qFatal("%s", qPrintable(library.errorString()));
    return reinterpret_cast<Function*>(function);
}

} // namespace

TEST(Module, ExportsTwoFunctionsAndNothingElse)
{
    QProcess nm;
    nm.start("nm", {"--dynamic", "--defined-only", "--just-symbols", modulePath()});
    ASSERT_TRUE(nm.waitForFinished());
    // nm sorts by name, so the text can be compared as it is; one more exported symbol would fail
    // the test.
    EXPECT_EQ(nm.readAllStandardOutput(), "CreateRelvaneImpl\nGetRelvaneObjName\n");
}

TEST(Module, HoldsTheModalWindowThatNothingInItCreates)
{
    const QByteArray module = readFile(modulePath());
    for (const char* name : {"MsgHandlerServer::start", "Client::safeCloseClient"})
        EXPECT_TRUE(module.contains(name)) << name;
}

TEST(Module, PropertyNameIsCopiedOnlyWhenItFits)
{
    const auto getName = resolve<int(char*, int)>("GetRelvaneObjName");
    QByteArray buffer(20, '.');

    // The name has 19 characters. A null buffer or a size of 18 returns the needed length and
    // writes nothing; 0 means copied. The twentieth dot survives, so no terminating null is
    // written.
    EXPECT_EQ(getName(nullptr, 100), 19);
    EXPECT_EQ(getName(buffer.data(), 18), 19);
    EXPECT_EQ(buffer, "....................");

    EXPECT_EQ(getName(buffer.data(), 19), 0);
    EXPECT_EQ(buffer, "__KRelvaneManager__.");
}

// The manager is left to the application, which never ran its event loop and so never sends the
// quit signal: the process has to end cleanly all the same.
TEST(Module, HostFindsOneManagerThroughTheProperty)
{
    const auto create = resolve<void()>("CreateRelvaneImpl");
    create();
    // The second call must not add a manager or install the translator again.
    create();

    auto* manager = host().property("__KRelvaneManager__").value<QObject*>();
    ASSERT_NE(manager, nullptr);
    EXPECT_STREQ(manager->metaObject()->className(), "KRelvaneMgr");
    EXPECT_EQ(manager->parent(), &host());
    EXPECT_EQ(host().translators.installed, QStringList{"zvorelvane"});
    EXPECT_TRUE(QMetaObject::invokeMethod(manager, "initMgr"));
}
