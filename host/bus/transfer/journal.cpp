/*
 * Mirrors task records between a hash in memory and one JSON file each, both keyed by the path
 * that pathOf() builds from kind and file id. load() fills the hash from the folder; later lookups
 * read only memory, while changes go to both under one mutex, so the two keep the same order.
 */
#include "host/bus/transfer/journal.h"

#include "host/bus/log.h"
#include "host/bus/transfer/file_names.h"

#include <QDateTime>
#include <QDir>

namespace Bus {

Journal::Journal(QString folder)
    : m_folder(std::move(folder))
{
}

void Journal::load()
{
    const std::lock_guard lock(m_mutex);
    for (const QFileInfo& entry : QDir(m_folder).entryInfoList({"*.json"}, QDir::Files)) {
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        TaskRecord record;
        // A file that cannot be opened is left for a later run; one that opens but holds no usable
        // record is deleted.
        if (record.load(file.readAll().toStdString()) && isFileId(record.file.id))
            m_records.insert(pathOf(record.kind, record.file.id), record);
        else
            file.remove();
    }
}

void Journal::save(TaskRecord record)
{
    record.savedAt = QDateTime::currentSecsSinceEpoch();
    const std::lock_guard lock(m_mutex);
    m_records.insert(pathOf(record.kind, record.file.id), record);
    write(record);
}

void Journal::update(const TaskRecord& record, const std::function<void(TaskRecord&)>& change)
{
    const std::lock_guard lock(m_mutex);
    const auto saved = m_records.find(pathOf(record.kind, record.file.id));
    // A record that has been removed stays removed: a late update does not bring it back.
    if (saved == m_records.end())
        return;
    // Runs with the mutex held, so the callback must not call the journal, or it would deadlock.
    // The same goes for the filter in select().
    change(*saved);
    write(*saved);
}

void Journal::remove(const TaskRecord& record)
{
    const QString path = pathOf(record.kind, record.file.id);
    const std::lock_guard lock(m_mutex);
    m_records.remove(path);
    QFile::remove(path);
}

QList<TaskRecord> Journal::select(const Filter& matches) const
{
    const std::lock_guard lock(m_mutex);
    QList<TaskRecord> found;
    std::copy_if(m_records.begin(), m_records.end(), std::back_inserter(found), matches);
    return found;
}

std::optional<TaskRecord> Journal::findTask(qint64 taskId) const
{
    // select() takes the mutex itself, so locking here too would deadlock.
    const auto found = select([&](const TaskRecord& record) { return record.taskId == taskId; });
    return found.isEmpty() ? std::nullopt : std::optional(found.first());
}

std::optional<TaskRecord> Journal::findFile(TaskKind kind, const QString& fileId) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_records.find(pathOf(kind, fileId));
    return found == m_records.end() ? std::nullopt : std::optional(*found);
}

QString Journal::pathOf(TaskKind kind, const QString& fileId) const
{
    // Folder "/a", id "x" and kind 1 give "/a/x-1.json". It reads only the constant folder, so it
    // needs no lock.
    return QString("%1/%2-%3.json").arg(m_folder, fileId, QString::number(int(kind)));
}

void Journal::write(const TaskRecord& record)
{
    // Not flushed to the disk: a record that is lost only makes its transfer begin again.
    QDir().mkpath(m_folder);
    QFile file(pathOf(record.kind, record.file.id));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || file.write(record.toQString().toUtf8()) < 0)
        logWarning("Cannot keep a record of a transfer: " + file.errorString());
}

} // namespace Bus
