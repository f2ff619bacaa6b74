#pragma once

#include "store/database.h"

#include <QDate>
#include <QObject>
#include <QVariantMap>

namespace KRelvane {

/// Runs the store's tasks, one at a time, on the store's worker thread.
class KStorageWorker : public QObject
{
    Q_OBJECT

public:
    /// Each task with its parameters, [optional] ones, and -> its results besides isSuccess.
    /// The keys are those of StoreKey.
    enum class TaskType {
        InsertDeviceData,  ///< deviceInfo
        InsertDeviceDatas, ///< deviceInfoList
        QueryDeviceDatas,  ///< -> deviceInfoList
        InsertMsg,         ///< msg
        InsertMsgs,        ///< msgList
        QueryMsg,          ///< msgId -> msg
        QueryLastMsgs,     ///< count, [containDelete] -> msgList, oldest first
        queryMsgs,         ///< Does nothing, and its result is empty.
        QueryFrontMsgs,    ///< msgId, count, [containSelf] -> msgList, oldest first

        QueryMsgsAfterSpecificClientId, ///< clientId -> msgList

        DeleteMsg,     ///< msgId
        DeleteAllMsgs, ///< No parameters.
        UpdateMsg,     ///< updateValues, condition
        selectMsgs,    ///< condition -> msgList

        InsertUnreadQueryLastMsgs,  ///< [msgList], then as QueryLastMsgs
        InsertUnreadQueryFrontMsgs, ///< [msgList], then as QueryFrontMsgs

        getCount,            ///< condition -> count
        QueryMsgsByClientId, ///< msgList -> findList

        InsertOrUpdateMsgsByCliendId, ///< msgList -> addedList, those not stored before
        UpdateSequenceRecord,         ///< msgList
        RetrieveSequenceRealtedToMsg, ///< start, end, [gapSize] -> ranges of missing numbers
        GetSequenceRange,             ///< -> range

        /// msgList -> addedList, those that were not stored. A message that is stored already
        /// keeps its row as it is.
        InsertNewMsgs,
    };
    Q_ENUM(TaskType)

    /// When the file cannot be opened, every task fails.
    explicit KStorageWorker(const QString& databasePath);

    /// The ids of every stored message, sorted; none when the file cannot be read.
    std::vector<qint64> storedMsgIds();

public slots:
    QVariantMap runTask(int id, KRelvane::KStorageWorker::TaskType type, const QVariantMap& params);

signals:
    void taskFinish(int id, const QVariantMap& result);

private:
    std::optional<bool> dispatch(TaskType type, const QVariantMap& params, QVariantMap& result);
    bool queryDevices(QVariantMap& result);

    // storage_worker_messages.cpp
    bool queryMsg(const QVariantMap& params, QVariantMap& result);
    bool queryLastMsgs(const QVariantMap& params, QVariantMap& result);
    bool queryFrontMsgs(const QVariantMap& params, QVariantMap& result);
    bool queryMsgsAfterClientId(const QVariantMap& params, QVariantMap& result);
    bool queryKnownClientIds(const KDataBase::Msgs& msgs, QVariantMap& result);
    bool deleteMsg(const QVariantMap& params);
    bool updateMsgs(const QVariantMap& params);
    bool selectMsgs(const QVariantMap& params, QVariantMap& result);
    bool countMsgs(const QVariantMap& params, QVariantMap& result);
    bool insertNewMsgs(const KDataBase::Msgs& msgs, QVariantMap& result);

    // storage_worker_unread.cpp
    void insertUnreadMsgs(const KDataBase::Msgs& msgs);
    void insertUnreadMsgsOfDay(QDate day, const KDataBase::Msgs& msgs);

    // storage_worker_sequences.cpp
    bool insertOrUpdateMsgsByClient(const KDataBase::Msgs& msgs, QVariantMap& result);
    bool retrieveSequenceRelatedToMsg(const QVariantMap& params, QVariantMap& result);
    bool getSequenceRange(QVariantMap& result);

    KDataBase m_database{this};
};

} // namespace KRelvane
