#include "utils/paths.h"

#include "sdk/runtime/dirs.h"
#include "tests/support/testing.h"
#include "utils/file_types.h"

#include <QFileInfo>

using namespace Testing;

TEST(Paths, TempSpaceRootIsLookedUpUntilFoundAndThenKept)
{
    zvort::dirs::setLayout({});
    EXPECT_EQ(KUtils::getTempSpaceRootDir(), "");
    zvort::dirs::setLayout({.documents = "/first"});
    EXPECT_EQ(KUtils::getTempSpaceRootDir(), "/first/Ulvex/");
    zvort::dirs::setLayout({.documents = "/second"});
    EXPECT_EQ(KUtils::getTempSpaceRootDir(), "/first/Ulvex/");
}

TEST(Paths, LauncherBesideTheInstallationWinsOverTheHostProgram)
{
    zvort::dirs::setLayout({.installRoot = host().path("suite/office"), .launchExe = "/host"});
    EXPECT_EQ(KUtils::getLauncherPath(), "/host");
    const QString launcher = writeFile(host().path("suite/zvolaunch"));
    EXPECT_EQ(KUtils::getLauncherPath(), launcher);
}

TEST(Paths, RecursiveRemovalNeverFollowsALink)
{
    const QString precious = writeFile(host().path("outside/precious.txt"));
    writeFile(host().path("doomed/deep/file"));
    QFile::link(host().path("outside"), host().path("doomed/deep/link"));
    QFile::link(host().path("nowhere"), host().path("doomed/dangling"));
    QFile::link(host().path("outside"), host().path("link"));

    EXPECT_TRUE(KUtils::removeDirRecursively(host().path("doomed")));
    EXPECT_TRUE(KUtils::removeDirRecursively(host().path("link/")));

    EXPECT_FALSE(QFileInfo::exists(host().path("doomed")));
    EXPECT_TRUE(QFileInfo::exists(precious));
}

TEST(Paths, RecursiveRemovalLeavesHiddenFiles)
{
    const QString hidden = writeFile(host().path("folder/.hidden"));
    EXPECT_FALSE(KUtils::removeDirRecursively(host().path("folder")));
    EXPECT_TRUE(QFileInfo::exists(hidden));
    EXPECT_TRUE(KUtils::removeDirRecursively(host().path("missing")));
}

TEST(FileTypes, OnlyTheLastSuffixCountsInAnyCase)
{
    EXPECT_TRUE(KUtils::isImageFile("photo.JPEG"));
    EXPECT_FALSE(KUtils::isImageFile("photo.jpeg.txt"));

    const struct
    {
        QString name;
        QStringList configured;
        bool supported;
    } cases[] = {
        {"report.XLSM", {}, true}, {"archive.zip", {}, false}, {"plain", {}, false},
        {"a.doc", {"docx"}, true}, {"a.DOCX", {"docx"}, true}, {"a.pdf", {"docx"}, false},
        {"plain", {"docx"}, true},
    };
    for (const auto& [name, configured, supported] : cases)
        EXPECT_EQ(KUtils::isSupportedOfficeFile(name, configured), supported) << qPrintable(name);
}
