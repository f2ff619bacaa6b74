#include "utils/open.h"

#include "tests/support/fake_desktop.h"
#include "tests/support/testing.h"

#include <QFile>

using namespace Testing;

namespace {

QString executable(const QString& path)
{
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

TEST(OpenLocalFile, OpensDocumentsAndFolders)
{
    const FakeDesktop desktop;
    const QString text = writeFile(host().path("files/notes #1.txt"), "hello");
    const QString fromStick = executable(writeFile(host().path("files/scan.pdf"), "%PDF-1.4"));
    QFile::link(text, host().path("link"));

    for (const QString& path : {host().path("link"), fromStick, host().path("files")})
        KUtils::openLocalFile(path);

    EXPECT_EQ(desktop.openedFiles(), (QStringList{text, fromStick, host().path("files")}));
}

TEST(OpenLocalFile, NeverStartsAProgramOrLauncher)
{
    const FakeDesktop desktop;
    QFile::link(writeFile(host().path("setup.SH"), "echo"), host().path("innocent.txt"));

    for (const QString& path : {
             host().path("innocent.txt"),
             writeFile(host().path("a.desktop")),
             writeFile(host().path("launcher"), "# hello\n[Desktop Entry]\nExec=x\n"),
             writeFile(host().path("script"), "#!/bin/sh\n"),
             writeFile(host().path("holiday.jpg"), "\177ELF"),
             writeFile(host().path("report.pdf"), "MZ\x90"),
             writeFile(host().path("notes.txt"), "\xEF\xBB\xBF[Desktop Entry]\nExec=x\n"),
             executable(writeFile(host().path("commands"), "echo")),
             host().path("missing.txt"),
             QString(),
         }) {
        KUtils::openLocalFile(path);
        EXPECT_EQ(desktop.openedFiles(), QStringList()) << qPrintable(path);
    }
}

TEST(ExploreToFile, OpensTheFolderWhenNoFileManagerAnswers)
{
    const FakeDesktop desktop;
    KUtils::exploreToFile(writeFile(host().path("files/run.sh")));
    EXPECT_TRUE(
        waitUntil([&] { return desktop.openedFiles() == QStringList{host().path("files")}; }));
}

TEST(OpenCloudFile, IdCannotAddItemsToTheLink)
{
    EXPECT_TRUE(KUtils::openCloudFile("1&type=run/%1"));
    EXPECT_EQ(host().uris.opened.all().value(0),
              "zvodrel:////type=open&fileid=1%26type%3Drun%2F%251/");
}

TEST(OpenCloudDisk, TellsWhetherTheRequestWasIssued)
{
    EXPECT_TRUE(KUtils::openCloudDisk("f1"));
    const auto args = host().cloud.callsOf("openCloudDisk").value(0).args;
    EXPECT_EQ(args["fileId"], "f1");
    EXPECT_EQ(args["openFrom"], "zvorelvane");

    host().cloud.issuesRequests = false;
    EXPECT_FALSE(KUtils::openCloudDisk("f1"));
}

TEST(OpenFeedback, StartsTheLauncherWithTheEncodedAddress)
{
    executable(
        writeFile(host().path("launcher"), "#!/bin/sh\necho \"$@\" > ~/part; mv ~/part ~/args\n"));
    host().domains.urls["get"] = "https://get.test";
    QCoreApplication::setApplicationName("My Büro");

    KUtils::openFeedback();

    const QByteArray address =
        "https://get.test/feedback/pc?app_type=client&app_name=My%20B%C3%BCro&product_id=1000132"
        "&product_name=Ulvex%20Relvane&app_dist=test&app_guid=install-1&app_hdid=this-pc"
        "&app_version=1.0.0&tofeedback=true";
    ASSERT_TRUE(waitUntil([] { return QFile::exists(host().path("args")); }));
    EXPECT_EQ(readFile(host().path("args")),
              "/solvarin plugin://pageBrowser?" + address.toBase64() + " /:showtofront\n");
}
