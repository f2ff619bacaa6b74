/*
 * Runs store tasks against one SQLite database, each taking its parameters from a map and putting
 * its results into another. The constructor opens the file, or sets an unreadable one aside and
 * begins anew, and settles the mark of the last "Clear" before a task can rely on it. From then on
 * runTask passes the task to dispatch, which calls the database or a query method, and then
 * records the outcome, logs the error and emits the signal. The database's calls tell only that
 * they failed; the reason is fetched afterwards with takeError.
 */
#include "store/storage_worker.h"

#include "store/store_keys.h"
#include "utils/log.h"

#include <QDateTime>
#include <QFile>
#include <QMetaEnum>

#include <algorithm>

namespace KRelvane {

using namespace StoreKey;

namespace {

/// SQLite's own files beside the database, which belong to it alone.
constexpr const char* sidecarSuffixes[] = {"-wal", "-shm", "-journal"};

/// Renames the file and what SQLite keeps beside it, and gives the new name; empty when the file
/// could not be moved.
QString putAside(const QString& path)
{
    // Both texts go in with one arg() call, so a "%2" within the path is not taken for a
    // placeholder.
    const QString aside = QString("%1.unreadable-%2")
                              .arg(path, QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss"));
    // QFile::rename does not overwrite: a second file set aside within the same second fails here,
    // and the earlier one is kept.
    if (!QFile::rename(path, aside))
        return {};
    // A "-wal" left under the old name would lie beside the new database, where SQLite looks for
    // that one's own log. The suffix goes after the new name, so the moved file still finds its
    // companions.
    for (const char* suffix : sidecarSuffixes) {
        if (QFile::exists(path + suffix))
            QFile::rename(path + suffix, aside + suffix);
    }
    return aside;
}

} // namespace

KStorageWorker::KStorageWorker(const QString& databasePath, const QString& userId)
    : m_userId(userId)
    , m_cleared(userId.isEmpty() ? KUtils::ClearedMark() : KUtils::getClearedMark(userId))
{
    // A failure other than an unreadable file leaves the file where it is.
    const bool ready = open(databasePath) || (m_database.isUnreadable() && startOver(databasePath));
    // Needs the tables, as the mark is worked out from stored rows.
    if (ready && m_cleared.localTimeSecs > 0)
        takeOverEarlierMark();
}

/// The user's list is in the cloud, and comes back from there into a new file. The old one stays
/// for whoever can mend it.
bool KStorageWorker::startOver(const QString& databasePath)
{
    // Windows does not rename a file that is open, and elsewhere the connection would go on with
    // the moved one.
    m_database.close();
    const QString aside = putAside(databasePath);
    if (aside.isEmpty()) {
        KUtils::logWarning("cannot move the unreadable database aside: " + databasePath);
        return false;
    }
    KUtils::logWarning("the database was unreadable, and is kept as " + aside);
    // Tried once: a failure here is the final answer, so there is no loop of setting files aside.
    return open(databasePath);
}

bool KStorageWorker::open(const QString& databasePath)
{
    const bool ready = m_database.open(databasePath) && m_database.initTables();
    const QString error = m_database.takeError();
    if (!ready)
        KUtils::logWarning("cannot open the database: " + error);
    return ready;
}

std::vector<qint64> KStorageWorker::storedMsgIds()
{
    const std::optional<QList<qint64>> ids = m_database.selectMsgIds();
    // The caller gets an empty list for a failed read and for an empty table alike; the log tells
    // them apart.
    if (!ids) {
        KUtils::logWarning("cannot read the message ids: " + m_database.takeError());
        return {};
    }
    std::vector<qint64> sorted(ids->begin(), ids->end());
    std::ranges::sort(sorted);
    return sorted;
}

QVariantMap KStorageWorker::runTask(int id, TaskType type, const QVariantMap& params)
{
    QVariantMap result;
    // The condition asks whether there is an outcome, not whether it is true: a failed task gets
    // isSuccess = false, while queryMsgs gets no such key.
    if (const std::optional<bool> success = dispatch(type, params, result))
        result[isSuccess] = *success;

    // Asked whatever the outcome: when the insert of InsertUnreadQueryLastMsgs fails but its query
    // works, the error is logged although isSuccess is true.
    if (const QString error = m_database.takeError(); !error.isEmpty()) {
        const char* name = QMetaEnum::fromType<TaskType>().valueToKey(static_cast<int>(type));
        KUtils::logWarning(QString("task %1 failed: %2").arg(name, error));
    }
    // Receivers connected directly run before the caller has the returned map.
    emit taskFinish(id, result);
    return result;
}

/// Gives no outcome for a task that does nothing.
std::optional<bool> KStorageWorker::dispatch(TaskType type, const QVariantMap& params,
                                             QVariantMap& result)
{
    // Read ahead for the several tasks that use it; without the key it is an empty list.
    const auto msgs = params[msgList].value<KDataBase::Msgs>();
    switch (type) {
    case TaskType::InsertDeviceData:
        // Without this check a missing key would store a default-constructed device.
        return params.contains(deviceInfo)
               && m_database.replaceDevices({params[deviceInfo].value<Device::KDeviceInfo>()});
    case TaskType::InsertDeviceDatas:
        return m_database.replaceDevices(params[deviceInfoList].value<KDataBase::Devices>());
    case TaskType::QueryDeviceDatas:
        return queryDevices(result);
    case TaskType::InsertMsg:
        return params.contains(msg) && m_database.replaceMsgs({params[msg].value<Msg::KMsg>()});
    case TaskType::InsertMsgs:
        return m_database.replaceMsgs(msgs);
    case TaskType::QueryMsg:
        return queryMsg(params, result);
    case TaskType::QueryLastMsgs:
        return queryLastMsgs(params, result);
    case TaskType::queryMsgs:
        break;
    case TaskType::QueryFrontMsgs:
        return queryFrontMsgs(params, result);
    case TaskType::QueryMsgsAfterSpecificClientId:
        return queryMsgsAfterClientId(params, result);
    case TaskType::DeleteMsg:
        return deleteMsg(params);
    case TaskType::DeleteAllMsgs:
        return deleteAllMsgs();
    case TaskType::UpdateMsg:
        return updateMsgs(params);
    case TaskType::selectMsgs:
        return selectMsgs(params, result);
    // Inserted first, so that the query finds the new rows. insertUnreadMsgs reports nothing back,
    // and the outcome is that of the query.
    case TaskType::InsertUnreadQueryLastMsgs:
        insertUnreadMsgs(msgs);
        return queryLastMsgs(params, result);
    case TaskType::InsertUnreadQueryFrontMsgs:
        insertUnreadMsgs(msgs);
        return queryFrontMsgs(params, result);
    case TaskType::getCount:
        return countMsgs(params, result);
    case TaskType::QueryMsgsByClientId:
        return queryKnownClientIds(msgs, result);
    case TaskType::InsertOrUpdateMsgsByCliendId:
        return insertOrUpdateMsgsByClient(msgs, result);
    case TaskType::UpdateSequenceRecord:
        return m_database.replaceSequenceRecords(msgs);
    case TaskType::RetrieveSequenceRealtedToMsg:
        return retrieveSequenceRelatedToMsg(params, result);
    case TaskType::GetSequenceRange:
        return getSequenceRange(result);
    case TaskType::InsertNewMsgs:
        return insertNewMsgs(msgs, result);
    }
    return std::nullopt;
}

bool KStorageWorker::queryDevices(QVariantMap& result)
{
    const auto devices = m_database.selectDevices();
    // The list is set on failure too, then empty.
    result[deviceInfoList].setValue(devices.value_or(KDataBase::Devices()));
    return devices.has_value();
}

} // namespace KRelvane
