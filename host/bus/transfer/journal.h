#pragma once

#include "host/bus/transfer/task_record.h"

#include <QHash>

#include <functional>
#include <mutex>
#include <optional>

namespace Bus {

/// The tasks of the last few days, one small file each, so that they can go on after a restart.
/// Any thread may use it.
class Journal
{
public:
    using Filter = std::function<bool(const TaskRecord&)>;

    explicit Journal(QString folder);

    /// Reads what earlier runs have left.
    void load();

    /// Replaces the record of the same kind and file, and counts its age from now.
    void save(TaskRecord record);
    /// Changes the saved state of that record, which may be newer than the caller's copy.
    void update(const TaskRecord& record, const std::function<void(TaskRecord&)>& change);
    void remove(const TaskRecord& record);

    QList<TaskRecord> select(const Filter& matches) const;
    std::optional<TaskRecord> findTask(qint64 taskId) const;
    std::optional<TaskRecord> findFile(TaskKind kind, const QString& fileId) const;

private:
    QString pathOf(TaskKind kind, const QString& fileId) const;
    void write(const TaskRecord& record);

    const QString m_folder;
    mutable std::mutex m_mutex;
    QHash<QString, TaskRecord> m_records; ///< By the path of the record's file.
};

} // namespace Bus
