#pragma once

#include "store/database.h"
#include "utils/settings.h"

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

        DeleteMsg, ///< msgId
        /// No parameters. What the cloud still has of the messages until then stays cleared
        /// when it comes again.
        DeleteAllMsgs,
        UpdateMsg,  ///< updateValues, condition
        selectMsgs, ///< condition -> msgList

        InsertUnreadQueryLastMsgs,  ///< [msgList], then as QueryLastMsgs
        InsertUnreadQueryFrontMsgs, ///< [msgList], then as QueryFrontMsgs

        getCount,            ///< condition -> count
        QueryMsgsByClientId, ///< msgList -> findList

        /// msgList -> addedList, those not stored before, and confirmedList, the rows of this
        /// PC's messages among them that were not marked sent, and are now.
        InsertOrUpdateMsgsByCliendId,
        UpdateSequenceRecord,         ///< msgList
        RetrieveSequenceRealtedToMsg, ///< start, end, [gapSize] -> ranges of missing numbers
        GetSequenceRange,             ///< -> range

        /// msgList -> addedList, those that were not stored, and leftOutList, those that could
        /// not be added. A message that is stored already keeps its row as it is.
        InsertNewMsgs,
    };
    Q_ENUM(TaskType)

    /// A file that is no database, or a damaged one, is renamed and a new one begun in its place.
    /// When the file cannot be opened even so, every task fails. Without a user, a "Clear" holds
    /// only for as long as the worker lives.
    explicit KStorageWorker(const QString& databasePath, const QString& userId = {});

    /// The ids of every stored message, sorted; none when the file cannot be read.
    std::vector<qint64> storedMsgIds();

public slots:
    QVariantMap runTask(int id, KRelvane::KStorageWorker::TaskType type, const QVariantMap& params);

signals:
    void taskFinish(int id, const QVariantMap& result);

private:
    bool open(const QString& databasePath);
    bool startOver(const QString& databasePath);
    std::optional<bool> dispatch(TaskType type, const QVariantMap& params, QVariantMap& result);
    bool queryDevices(QVariantMap& result);

    // storage_worker_messages.cpp
    bool queryMsg(const QVariantMap& params, QVariantMap& result);
    bool queryLastMsgs(const QVariantMap& params, QVariantMap& result);
    bool queryFrontMsgs(const QVariantMap& params, QVariantMap& result);
    bool queryMsgsAfterClientId(const QVariantMap& params, QVariantMap& result);
    bool queryKnownClientIds(const KDataBase::Msgs& msgs, QVariantMap& result);
    bool deleteMsg(const QVariantMap& params);
    bool deleteAllMsgs();
    /// The messages, those that the last "Clear" took away marked as deleted. One is judged by its
    /// number when both it and the mark have one, else by the cloud's time.
    KDataBase::Msgs keepingCleared(KDataBase::Msgs msgs) const;
    bool isCleared(const Msg::KMsg& msg) const;
    /// Where a "Clear" that took away the rows of the condition ended, by what the cloud gave them.
    std::optional<KUtils::ClearedMark> markOfRows(const QString& takenAway);
    void takeOverEarlierMark();
    /// Those of the messages that the user is to see.
    static KDataBase::Msgs withoutDeleted(KDataBase::Msgs msgs);
    bool updateMsgs(const QVariantMap& params);
    bool selectMsgs(const QVariantMap& params, QVariantMap& result);
    bool countMsgs(const QVariantMap& params, QVariantMap& result);
    bool insertNewMsgs(const KDataBase::Msgs& msgs, QVariantMap& result);

    // storage_worker_unread.cpp
    void insertUnreadMsgs(const KDataBase::Msgs& msgs);

    // storage_worker_sequences.cpp
    bool insertOrUpdateMsgsByClient(const KDataBase::Msgs& msgs, QVariantMap& result);
    KDataBase::Msgs confirmOwnMsgs(const KDataBase::Msgs& pulled);
    bool retrieveSequenceRelatedToMsg(const QVariantMap& params, QVariantMap& result);
    bool getSequenceRange(QVariantMap& result);

    KDataBase m_database{this};
    const QString m_userId;
    KUtils::ClearedMark m_cleared;
};

} // namespace KRelvane
