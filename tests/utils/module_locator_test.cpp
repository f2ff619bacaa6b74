#include "utils/module_locator.h"

#include "sdk/runtime/dirs.h"
#include "tests/support/testing.h"

using namespace Testing;
using namespace KUlvexCloudModuleUtils;

namespace {

QString install(const QString& dir, const QString& name, const QByteArray& tag = "1.0.0\n")
{
    writeFile(host().path(dir + "/version.tag"), tag);
    return writeFile(host().path(dir + "/lib" + name + ".so"));
}

} // namespace

TEST(ModuleLocator, AcceptsOnlyTheRequiredMajorVersion)
{
    const std::pair<QByteArray, bool> tags[] = {
        {"1.0.0\n", true}, {"1.9.3", true},  {"1..0.0", true},  {" 1 .0.0\n2", true},
        {"1.2", false},    {"2.0.0", false}, {"v1.0.0", false}, {"", false}};
    for (const auto& [tag, accepted] : tags) {
        const QString library = install("addon", "x", tag);
        EXPECT_EQ(validateModuleDir(host().path("addon"), "libx.so"), accepted ? library : "")
            << tag.constData();
    }
}

TEST(ModuleLocator, TakesThePlugInManagersFolderUnlessTheSuiteKeepsItsAddonsApart)
{
    zvort::dirs::setLayout(
        {.installRoot = host().path("suite"), .frameworks = host().path("apart")});
    const QString elsewhere = install("elsewhere/skin", "skin");
    install("suite/skin", "skin");

    host().plugins.paths["skin"] = host().path("elsewhere/skin");
    EXPECT_EQ(findCloudSkinModulePath("skin", "skin", {1, 0, 0}), elsewhere);

    host().plugins.paths["skin"] = host().path("suite/skin");
    EXPECT_EQ(findCloudSkinModulePath("skin", "skin", {1, 0, 0}), "");
    const QString apart = install("apart/addons/skin", "skin");
    EXPECT_EQ(findCloudSkinModulePath("skin", "skin", {1, 0, 0}), apart);
}

TEST(ModuleLocator, SearchesForTheCloudModuleOnce)
{
    zvort::dirs::setLayout(
        {.installRoot = host().path("suite"), .frameworks = host().path("suite")});
    EXPECT_EQ(cloudModuleDir(), "");

    install("suite/addons/zvoulvexcloudmodule", "zvoulvexcloudmodule");
    EXPECT_EQ(cloudModuleDir(), "");
}
