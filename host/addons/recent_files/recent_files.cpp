/*
 * Parses the desktop's XBEL bookmarks into one snapshot held at namespace scope and answers
 * queries from that copy. LoadRecentRecords fills the snapshot, and until then RecentRecords gives
 * an empty list. While the list is active, a query first compares the file's modification time
 * with the stored one and reloads on a difference; while it is inactive, the old snapshot is used
 * as it is.
 */
#include "sdk/uikit/recent_files.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>

// The desktop's list of recently used files, read from its bookmark file.

namespace {

struct Snapshot
{
    QList<RecordInfo> records;
    QDateTime fileTime;
};

std::optional<Snapshot> snapshot;
bool active = false;

QString bookmarkFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + "/recently-used.xbel";
}

QDateTime lastUse(const QXmlStreamAttributes& bookmark)
{
    // Starts invalid, so a bookmark without a readable time yields an invalid one. With "added" at
    // 10:00, no "modified" and "visited" at 12:00, the result is 12:00.
    QDateTime latest;
    for (const char* name : {"added", "modified", "visited"}) {
        const auto time = QDateTime::fromString(bookmark.value(name).toString(), Qt::ISODateWithMs);
        if (!latest.isValid() || (time.isValid() && time > latest))
            latest = time;
    }
    return latest;
}

/// The local files, newest first. A file that is cut short gives what came before the cut.
QList<RecordInfo> readBookmarks()
{
    QFile file(bookmarkFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};

    QList<RecordInfo> records;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != "bookmark")
            continue;
        const QUrl url(xml.attributes().value("href").toString());
        if (url.isLocalFile() && !url.fileName().isEmpty())
            records.append({url.fileName(), url.toLocalFile(), lastUse(xml.attributes())});
    }
    // Stable, so that bookmarks with equal times keep the order of the file.
    std::stable_sort(records.begin(), records.end(), [](const RecordInfo& a, const RecordInfo& b) {
        return a.accessTime > b.accessTime;
    });
    return records;
}

} // namespace

// There is one work mode, and a list that does not roam has no conflicts.
void InitRecentFile(WorkMode) {}
void SetRoamingConflictEnabled(bool) {}

void UninitRecentFile()
{
    active = false;
}

bool IsRecentFileActive()
{
    return active;
}

void ActivateRecentFile()
{
    active = true;
}

void LoadRecentRecords(RecordType)
{
    // Taken before the read: if the file is written meanwhile, the stored time is the older one
    // and the next active query reloads.
    const QDateTime fileTime = QFileInfo(bookmarkFile()).lastModified();
    snapshot = {readBookmarks(), fileTime};
}

bool IsRecordLoaded(RecordType)
{
    return snapshot.has_value();
}

QList<RecordInfo> RecentRecords(RecordType type, int count, bool onlyExisting)
{
    if (!snapshot)
        return {};
    if (active && QFileInfo(bookmarkFile()).lastModified() != snapshot->fileTime)
        LoadRecentRecords(type);

    QList<RecordInfo> records;
    for (const RecordInfo& record : std::as_const(snapshot->records)) {
        // Counts the records kept, not those looked at, so missing files do not use up the limit.
        // A negative count never matches and gives the whole list.
        if (records.size() == count)
            break;
        if (!onlyExisting || QFileInfo(record.filePath).isFile())
            records.append(record);
    }
    return records;
}
