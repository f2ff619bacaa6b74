/*
 * Merges messages into the store by their cloud ids and records which sequence number belongs to
 * which stored row. upsertMsgs() refreshes a copy that is already there and then records its
 * number, while insertNewMsgs() leaves such a copy alone and records nothing. Each runs its whole
 * list in one transaction. The two queries at the end read the recorded numbers back, either
 * within a window or as the lowest and highest.
 */
#include "store/database.h"

#include "store/sql_text.h"
#include "store/tables.h"
#include "utils/log.h"

namespace KRelvane {

using Msg::KMsg;
using Tables::withMsgId;

namespace {

/// The condition that finds the stored copy of a message; nothing matches one without cloud ids.
QString withCloudIdOf(const KMsg& msg)
{
    // The server id is used only when there is no client id: client id 0 with server id 55 looks
    // for server_id = 55, while a message with both ids is looked for by its client id alone.
    if (msg.clientId == 0 && msg.serverId != 0)
        return QString("server_id = %1").arg(msg.serverId);
    return "client_id = " + Tables::sqlClientId(msg.clientId);
}

/// A file that began to arrive by near field is announced under the id of that transfer's row.
bool isSameFile(const KMsg& stored, const KMsg& announced)
{
    // The names only have to be present, not equal; the sender's device has to match.
    return !stored.fileName.isEmpty() && !announced.fileName.isEmpty()
           && stored.senderDeviceId == announced.senderDeviceId;
}

QString sequenceValues(const KMsg& msg)
{
    return QString("%1, %2").arg(msg.sequenceId).arg(msg.msgId);
}

/// Selects the recorded numbers whose message is stored.
QString selectStoredSequences(const QString& condition)
{
    // The inner join drops a record whose msg_id has no row in the messages table.
    return QString("SELECT SEQ.sequence_id FROM %1 AS SEQ JOIN %2 AS MSG "
                   "ON SEQ.msg_id = MSG.msg_id WHERE %3")
        .arg(Tables::sequences, Tables::messages, condition);
}

qint64 readSequenceId(const zvolite::KDBQuery& row)
{
    return row.getInt64Field("sequence_id");
}

} // namespace

std::optional<KDataBase::Msgs> KDataBase::upsertMsgs(const Msgs& msgs, bool keepSequenceRecords)
{
    if (msgs.isEmpty() || !m_db.beginTransaction())
        return std::nullopt;

    Msgs added;
    // Taken by value because upsertMsg() may change the id. If the message arrives with id 900 and
    // its copy is row 12, recordSequence() must write 12.
    for (KMsg msg : msgs) {
        if (!upsertMsg(msg, added) || !recordSequence(msg, keepSequenceRecords)) {
            // One failure undoes the whole list, so the caller never gets a partial result.
            m_db.rollbackTransaction();
            return std::nullopt;
        }
    }
    if (!m_db.endTransaction())
        return std::nullopt;
    return added;
}

std::optional<KDataBase::Msgs> KDataBase::insertNewMsgs(const Msgs& msgs, Msgs& leftOut)
{
    if (msgs.isEmpty() || !m_db.beginTransaction())
        return std::nullopt;

    Msgs added;
    for (const KMsg& msg : msgs) {
        const auto copies = selectMsgs(withCloudIdOf(msg), "LIMIT 1");
        if (!copies) {
            m_db.rollbackTransaction();
            return std::nullopt;
        }
        if (!copies->isEmpty())
            continue;
        // A message that cannot be added goes to leftOut and the loop carries on. addMsg() appends
        // to its list before it knows the outcome, and not at all when it updates a near-field
        // row, so its list is ignored and its return value decides.
        if (Msgs ignored; addMsg(msg, ignored))
            added.append(msg);
        else
            leftOut.append(msg);
    }
    if (!m_db.endTransaction())
        return std::nullopt;
    return added;
}

/// Leaves in `msg` the id under which it is stored.
bool KDataBase::upsertMsg(KMsg& msg, Msgs& added)
{
    const auto copies = selectMsgs(withCloudIdOf(msg), "LIMIT 1");
    if (!copies)
        return false;
    if (copies->isEmpty())
        return addMsg(msg, added);
    msg.msgId = copies->first().msgId;
    return updateCloudFields(msg);
}

bool KDataBase::addMsg(const KMsg& msg, Msgs& added)
{
    const auto holders = selectMsgs(withMsgId(msg.msgId));
    if (!holders)
        return false;
    // The row under this id becomes the announced message and is not reported as added. Without a
    // client id only the cloud's fields are written; with one, the whole row is replaced.
    if (!holders->isEmpty() && isSameFile(holders->first(), msg))
        return msg.clientId == 0 ? updateCloudFields(msg) : replaceMsgs({msg});

    // Not a REPLACE: should another message hold the id, this one fails and that one stays.
    added.append(msg);
    return m_db.execDML(QString("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(Tables::messages, Tables::msgColumns(), Tables::msgValues(msg)));
}

bool KDataBase::updateCloudFields(const KMsg& msg)
{
    // Only these four columns change, so local values such as the file path and the status
    // survive.
    const QString assignments =
        QString("sender_device_name=%1,server_id=%2,sequence_id=%3,view=%4")
            .arg(sqlText(msg.senderDeviceName), QString::number(msg.serverId),
                 QString::number(msg.sequenceId), QString::number(msg.view));
    return updateMsgs(assignments, withMsgId(msg.msgId));
}

bool KDataBase::recordSequence(const KMsg& msg, bool keepExisting)
{
    // A record whose message is gone is never kept, or its number would be a hole for ever.
    if (keepExisting) {
        // Either half is enough to keep the old record. For sequence 40 and message 12, a record
        // (40, 9) or (39, 12) stops the write, provided that its message is stored.
        const QString clash =
            QString("SEQ.sequence_id = %1 OR SEQ.msg_id = %2").arg(msg.sequenceId).arg(msg.msgId);
        zvolite::KDBQuery existing;
        if (!m_db.execQuery(selectStoredSequences(clash), existing))
            return false;
        if (!existing.eof())
            return true;
    }
    return replaceSequenceRecords({msg});
}

bool KDataBase::replaceSequenceRecords(const Msgs& msgs)
{
    QStringList rows;
    for (const KMsg& msg : msgs)
        rows.append(sequenceValues(msg));
    return m_db.replaceItems(Tables::sequences, Tables::sequenceColumns, rows);
}

std::optional<QList<qint64>>
KDataBase::retrieveSequenceRecordRelatedToMsgId(Msg::KMsgSeqRange window)
{
    // BETWEEN includes both ends, and a start above the end matches nothing. That gives an empty
    // list, whereas a failed query gives no list.
    const QString inWindow =
        QString("SEQ.sequence_id BETWEEN %1 AND %2").arg(window.start).arg(window.end);
    zvolite::KDBQuery query;
    if (m_db.execQuery(selectStoredSequences(inWindow) + " ORDER BY SEQ.sequence_id", query))
        return query.readAll(readSequenceId);
    KUtils::logInfo("failed to execute sql statement",
                    "KRelvane::KDataBase::retrieveSequenceRecordRelatedToMsgId");
    return std::nullopt;
}

std::optional<Msg::KMsgSeqRange> KDataBase::sequenceRange()
{
    zvolite::KDBQuery lowest;
    zvolite::KDBQuery highest;
    // Reads the sequences table alone, so unlike the window query it also counts records whose
    // message is gone.
    if (!m_db.getItem(Tables::sequences, lowest, {}, "ORDER BY sequence_id ASC")
        || !m_db.getItem(Tables::sequences, highest, {}, "ORDER BY sequence_id DESC"))
        return std::nullopt;
    return Msg::KMsgSeqRange{readSequenceId(lowest), readSequenceId(highest)};
}

} // namespace KRelvane
