/*
 * Feeds the recent files proxy with a handwritten recently-used.xbel and checks which local files
 * it lists and in what order. The proxy is a singleton that has to be told to load the records and
 * then be activated before it lists anything. names() asks it anew each time, which lets a test
 * change the bookmarks between two calls.
 */
#include "manager/recent_file_proxy.h"

#include "sdk/runtime/dirs.h"
#include "tests/support/testing.h"

#include <QFile>

using namespace Testing;
using testing::ElementsAre;

namespace {

constexpr RecordType local = RecordType::LocalDocuments;

void writeBookmarks(const QString& bookmarks, const QDateTime& fileTime)
{
    QFile file(writeFile(host().path(".local/share/recently-used.xbel"),
                         ("<xbel>" + bookmarks + "</xbel>").toUtf8()));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Set explicitly, because two writes in quick succession could otherwise carry the same time
    // and the second go unnoticed.
    file.setFileTime(fileTime, QFile::FileModificationTime);
}

QStringList names(bool onlyExisting)
{
    QStringList names;
    for (const RecordInfo& record : KcfdRecentFileProxy::instance()->recentRecords(
             local, KRecentFileProxy::allRecords, onlyExisting))
        names.append(record.fileName);
    return names;
}

} // namespace

TEST(RecentFiles, AreTheDesktopsLocalFilesNewestFirst)
{
    writeFile(host().path("a é.txt"));
    // The first file's latest date is 2 January and gone.txt's is 1 March, so gone.txt leads. The
    // remote entry is newer than both but is no local file.
    writeBookmarks(QString(R"(
        <bookmark href="file://%1" added="2024-01-01T10:00:00Z" visited="2024-01-02T10:00:00Z"/>
        <bookmark href="https://example.org/remote.txt" added="2024-05-01T10:00:00Z"/>
        <bookmark href="file:///gone.txt" modified="2024-03-01T10:00:00.123456Z"/>)")
                       .arg(host().path("a%20%C3%A9.txt")),
                   QDateTime::fromSecsSinceEpoch(1000));
    KcfdRecentFileProxy* proxy = KcfdRecentFileProxy::instance();
    EXPECT_FALSE(proxy->isRecordLoaded(local));

    proxy->loadRecentRecords(local);
    proxy->activateRecentFile();
    EXPECT_THAT(names(false), ElementsAre("gone.txt", "a é.txt"));
    EXPECT_THAT(names(true), ElementsAre("a é.txt"));

    // Nothing is loaded again by hand here: the proxy has to notice the file's newer time, 2000
    // against 1000, by itself.
    writeBookmarks(R"(<bookmark href="file:///new.txt"/>)", QDateTime::fromSecsSinceEpoch(2000));
    EXPECT_THAT(names(false), ElementsAre("new.txt"));
}

TEST(RecentFiles, AreNoneWithoutTheLibrary)
{
    // Points to a folder without libraries, so that activating has nothing to load.
    zvort::dirs::setLayout({.frameworks = host().path("empty")});
    writeBookmarks(R"(<bookmark href="file:///a.txt"/>)", QDateTime::currentDateTime());

    KcfdRecentFileProxy::instance()->loadRecentRecords(local);
    KcfdRecentFileProxy::instance()->activateRecentFile();

    EXPECT_FALSE(KcfdRecentFileProxy::instance()->isRecentFileActive());
    EXPECT_TRUE(names(false).isEmpty());
}
