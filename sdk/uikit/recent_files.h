#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>

enum class WorkMode { Normal = 0 };
enum class RecordType { LocalDocuments = 2 };

struct RecordInfo
{
    QString fileName;
    QString filePath;
    QDateTime accessTime;
};

/// The user's recently used files, for the windows that list them. GUI thread only.
class KRecentFileProxy : public QObject
{
public:
    static constexpr int allRecords = -1;

    using QObject::QObject;

    virtual bool isRecentFileActive() const = 0;
    virtual void activateRecentFile() = 0;
    virtual void loadRecentRecords(RecordType type) = 0;
    virtual QList<RecordInfo> recentRecords(RecordType type, int count,
                                            bool onlyExisting) const = 0;
    virtual bool isRecordLoaded(RecordType type) const = 0;
};

// The exports of the recent-files library. While it is active, its records follow the desktop's.
extern "C" {
void InitRecentFile(WorkMode mode);
void UninitRecentFile();
void SetRoamingConflictEnabled(bool enabled);
bool IsRecentFileActive();
void ActivateRecentFile();
void LoadRecentRecords(RecordType type);
bool IsRecordLoaded(RecordType type);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wreturn-type-c-linkage" // C linkage is only for the plain name.
QList<RecordInfo> RecentRecords(RecordType type, int count, bool onlyExisting);
#pragma GCC diagnostic pop
}
