#pragma once

#include "records/device.h"
#include "records/msg.h"
#include "sdk/db/db.h"
#include "store/seq_range.h"

#include <QList>
#include <QObject>

#include <optional>

namespace KRelvane {

/// The tables of one user's database file and the statements that run on them. The store's worker
/// owns it. A query that fails gives no value, and takeError() tells why.
class KDataBase : public QObject
{
    Q_OBJECT

public:
    using Msgs = QList<Msg::KMsg>;
    using Devices = QList<Device::KDeviceInfo>;

    using QObject::QObject;

    bool open(const QString& path);
    void close();
    QString takeError();
    /// Whether the last statement that failed found the file to be no database, or damaged.
    bool isUnreadable() const;

    // database_schema.cpp

    /// Creates what is missing and upgrades the files of earlier versions.
    bool initTables();
    bool isMsgRecordClientIdIndexExist() const;

    // database.cpp

    bool replaceDevices(const Devices& devices);
    std::optional<Devices> selectDevices();

    /// A message replaces any row with its message id or its client id.
    bool replaceMsgs(const Msgs& msgs);
    bool updateMsgs(const QString& assignments, const QString& condition);
    std::optional<Msgs> selectMsgs(const QString& condition, const QString& tail = {});
    std::optional<int> countMsgs(const QString& condition);
    /// Of every row, deleted or not.
    std::optional<QList<qint64>> selectMsgIds();
    /// The largest value of an integer column among the rows that match; 0 when none does.
    std::optional<qint64> largestInMsgs(const char* column, const QString& condition);

    // database_sequences.cpp

    /// Stores the messages with their sequence numbers, all or none. One that is stored already
    /// keeps its row and its id. Gives those that were not.
    std::optional<Msgs> upsertMsgs(const Msgs& msgs, bool keepSequenceRecords);
    /// Adds the messages whose cloud ids are not stored, without their sequence numbers, and gives
    /// those. One that is stored already keeps its row, its state and its file untouched, and one
    /// that cannot be added goes to `leftOut`.
    std::optional<Msgs> insertNewMsgs(const Msgs& msgs, Msgs& leftOut);
    bool replaceSequenceRecords(const Msgs& msgs);
    /// The numbers of the window whose message is stored, ascending.
    std::optional<QList<qint64>> retrieveSequenceRecordRelatedToMsgId(Msg::KMsgSeqRange window);
    /// From the lowest recorded number to the highest; {0, 0} when there is none.
    std::optional<Msg::KMsgSeqRange> sequenceRange();

private:
    bool hasTable(const QString& table);
    void addOsTypeFieldToDeviceTable();
    bool tryCreateMsgRecordClientIdIndex();
    void upgradeMsgTable();
    void createLookupIndexes();

    bool upsertMsg(Msg::KMsg& msg, Msgs& added);
    bool addMsg(const Msg::KMsg& msg, Msgs& added);
    bool updateCloudFields(const Msg::KMsg& msg);
    bool recordSequence(const Msg::KMsg& msg, bool keepExisting);

    zvolite::KDB m_db;
    bool m_hasOsType = false;
    bool m_hasClientIdIndex = false;
};

} // namespace KRelvane
