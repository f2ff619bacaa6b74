#include "sdk/uikit/desktop_shortcut.h"

#include "tests/support/testing.h"

#include <QFileInfo>

using namespace Testing;
using namespace KDesktopShortcut;
using testing::Contains;

namespace {

TEST(DesktopShortcut, QuotesItsCommandAndResolvesWhileItsProgramExists)
{
    const QString program = writeFile(host().path("a \"b\" $c\\n 100%\nX=1"));
    EXPECT_FALSE(resolveDesktopShortcut("My App"));
    ASSERT_TRUE(createDesktopShortCut({.program = program,
                                       .arguments = "/one /two",
                                       .name = "My App",
                                       .path = host().path("Desktop/My App.lnk")}));

    const QString entry = host().path("Desktop/My App.desktop");
    EXPECT_TRUE(QFileInfo(entry).isExecutable());
    EXPECT_THAT(
        QString(readFile(entry)).split('\n'),
        Contains("Exec=\"" + host().path(R"(a \\"b\\" \\$c\\\\n 100%%\nX=1" "/one" "/two" %F)")));

    EXPECT_TRUE(resolveDesktopShortcut("My App"));
    QFile::remove(program);
    EXPECT_FALSE(resolveDesktopShortcut("My App"));
}

TEST(DesktopShortcut, FailsWithoutAProgramOrAPlace)
{
    const QString file = writeFile(host().path("file"));
    EXPECT_FALSE(createDesktopShortCut({.path = host().path("a.lnk")}));
    EXPECT_FALSE(createDesktopShortCut({.program = file, .path = "a.lnk"}));
    EXPECT_FALSE(createDesktopShortCut({.program = file, .path = file + "/a.lnk"}));
}

} // namespace
