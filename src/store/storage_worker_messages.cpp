#include "store/storage_worker.h"

#include "store/sql_text.h"
#include "store/store_keys.h"
#include "store/tables.h"
#include "utils/host.h"
#include "utils/log.h"

#include <algorithm>
#include <functional>

namespace KRelvane {

using namespace StoreKey;

namespace {

QString newest(const QVariantMap& params)
{
    return QString("ORDER BY msg_id DESC LIMIT %1").arg(params[count].toInt());
}

/// Puts the rows into the result, last one first; the list is empty when the query failed.
bool listReversed(const std::optional<KDataBase::Msgs>& rows, QVariantMap& result)
{
    result[msgList].setValue(rows ? KDataBase::Msgs(rows->rbegin(), rows->rend())
                                  : KDataBase::Msgs());
    return rows.has_value();
}

} // namespace

bool KStorageWorker::queryMsg(const QVariantMap& params, QVariantMap& result)
{
    if (!params.contains(msgId))
        return false;
    const auto rows = m_database.selectMsgs(Tables::withMsgId(params[msgId].toLongLong())
                                            + " AND msg_deleted <> 1");
    const bool found = rows && !rows->isEmpty();
    result[msg].setValue(found ? rows->first() : Msg::KMsg());
    return found;
}

bool KStorageWorker::queryLastMsgs(const QVariantMap& params, QVariantMap& result)
{
    const char* listed = params[containDelete].toBool() ? "view = 0" : Tables::visible;
    return params.contains(count)
           && listReversed(m_database.selectMsgs(listed, newest(params)), result);
}

bool KStorageWorker::queryFrontMsgs(const QVariantMap& params, QVariantMap& result)
{
    if (!params.contains(msgId) || !params.contains(count))
        return false;
    const QString before = QString("msg_id %1 %2 AND %3")
                               .arg(params[containSelf].toBool() ? "<=" : "<",
                                    QString::number(params[msgId].toLongLong()), Tables::visible);
    return listReversed(m_database.selectMsgs(before, newest(params)), result);
}

bool KStorageWorker::queryMsgsAfterClientId(const QVariantMap& params, QVariantMap& result)
{
    const qint64 id = params[clientId].toLongLong();
    if (id < 1)
        return false;
    const auto reference = m_database.selectMsgs(QString("client_id = %1").arg(id));
    if (!reference)
        return false;
    const auto rows = m_database.selectMsgs(QString("msg_id > %1").arg(reference->value(0).msgId));
    if (rows)
        result[msgList].setValue(*rows);
    return rows.has_value();
}

bool KStorageWorker::queryKnownClientIds(const KDataBase::Msgs& msgs, QVariantMap& result)
{
    if (msgs.isEmpty())
        return false;
    QList<quint64> known;
    for (const Msg::KMsg& wanted : msgs) {
        const auto rows =
            m_database.countMsgs("client_id = " + Tables::sqlClientId(wanted.clientId));
        if (!rows)
            return false;
        if (*rows > 0)
            known.append(wanted.clientId);
    }
    result[findList].setValue(known);
    return true;
}

bool KStorageWorker::insertNewMsgs(const KDataBase::Msgs& msgs, QVariantMap& result)
{
    KDataBase::Msgs leftOut;
    const auto added = m_database.insertNewMsgs(keepingCleared(msgs), leftOut);
    if (added) {
        result[addedList].setValue(withoutDeleted(*added));
        result[leftOutList].setValue(leftOut);
    }
    return added.has_value();
}

bool KStorageWorker::deleteMsg(const QVariantMap& params)
{
    return params.contains(msgId)
           && m_database.updateMsgs("msg_deleted = 1",
                                    Tables::withMsgId(params[msgId].toLongLong()));
}

/// The store keeps no row for what the user has not paged back to, nor for what came while the
/// device was away; the cloud may give those again.
///
/// Rows that came without pulling have numbers too, but no sequence records. This PC's clock is
/// not the cloud's, which dates what the cloud gives later: the mark is what the rows say.
bool KStorageWorker::deleteAllMsgs()
{
    const auto taken = markOfRows("1");
    if (!taken || !m_database.updateMsgs("msg_deleted = 1", {}))
        return false;
    m_cleared = {.seqId = std::max(m_cleared.seqId, taken->seqId),
                 .timeSecs = std::max(m_cleared.timeSecs, taken->timeSecs)};
    if (!m_userId.isEmpty())
        KUtils::setClearedMark(m_userId, m_cleared);
    return true;
}

std::optional<KUtils::ClearedMark> KStorageWorker::markOfRows(const QString& takenAway)
{
    // This PC's own messages keep its clock, and those that came by near field that of the peer.
    const QString datedByTheCloud = QString("(%1) AND server_id <> 0 AND sender_device_id <> %2")
                                        .arg(takenAway, sqlText(KUtils::getDeviceId()));
    const auto seqId = m_database.largestInMsgs("sequence_id", takenAway);
    const auto timeSecs = m_database.largestInMsgs("msg_time", datedByTheCloud);
    if (!seqId || !timeSecs)
        return std::nullopt;
    return KUtils::ClearedMark{.seqId = *seqId, .timeSecs = *timeSecs};
}

/// An earlier version kept this PC's time of the "Clear", which lies after the cloud's when the
/// cloud's clock is behind, and hid what came in between. The rows that it took away are stored
/// still, deleted; those from before that time tell where it ended on the cloud's clock, so that
/// the mark never hides by time more than it did. A row that was deleted later counts with them
/// only when it came within the clocks' difference after the "Clear".
void KStorageWorker::takeOverEarlierMark()
{
    const auto taken =
        markOfRows(QString("msg_deleted = 1 AND msg_time <= %1").arg(m_cleared.localTimeSecs));
    if (!taken) {
        KUtils::logWarning("cannot read what the last clearing took away: "
                           + m_database.takeError());
        return;
    }
    m_cleared = {.seqId = std::max(m_cleared.seqId, taken->seqId), .timeSecs = taken->timeSecs};
    KUtils::setClearedMark(m_userId, m_cleared);
}

KDataBase::Msgs KStorageWorker::keepingCleared(KDataBase::Msgs msgs) const
{
    for (Msg::KMsg& msg : msgs)
        msg.deleted = msg.deleted || isCleared(msg);
    return msgs;
}

/// The cloud's history and its offline messages give no numbers, and a mark from rows that had
/// none has none. The cloud offers what this PC has not handled, however old: an offline message
/// may be older than the "Clear" too. Where only some of the rows had numbers, a message above
/// the highest of them may still have come to the cloud before the last row: in an earlier second
/// it certainly did, while in the same one a number says nothing of the order.
bool KStorageWorker::isCleared(const Msg::KMsg& msg) const
{
    const bool dated = msg.time > 0 && m_cleared.timeSecs > 0;
    if (msg.sequenceId > 0 && m_cleared.seqId > 0)
        return msg.sequenceId <= m_cleared.seqId || (dated && msg.time < m_cleared.timeSecs);
    return dated && msg.time <= m_cleared.timeSecs;
}

KDataBase::Msgs KStorageWorker::withoutDeleted(KDataBase::Msgs msgs)
{
    msgs.erase(std::remove_if(msgs.begin(), msgs.end(), std::mem_fn(&Msg::KMsg::deleted)),
               msgs.end());
    return msgs;
}

bool KStorageWorker::updateMsgs(const QVariantMap& params)
{
    return params.contains(updateValues) && params.contains(condition)
           && m_database.updateMsgs(params[updateValues].toString(), params[condition].toString());
}

bool KStorageWorker::selectMsgs(const QVariantMap& params, QVariantMap& result)
{
    return params.contains(condition)
           && listReversed(m_database.selectMsgs(params[condition].toString()), result);
}

bool KStorageWorker::countMsgs(const QVariantMap& params, QVariantMap& result)
{
    if (!params.contains(condition))
        return false;
    const auto rows = m_database.countMsgs(params[condition].toString());
    result[count] = rows.value_or(0);
    return rows.has_value();
}

} // namespace KRelvane
