#include "store/storage_worker.h"

#include "records/enums.h"
#include "store/store_keys.h"
#include "store/tables.h"
#include "utils/host.h"
#include "utils/log.h"

#include <algorithm>

namespace KRelvane {

using Msg::KMsgSeqRange;

namespace {

constexpr qint64 defaultGapSize = 20;

QList<qint64> missingNumbers(KMsgSeqRange window, const QList<qint64>& stored)
{
    QList<qint64> missing;
    for (qint64 offset = 0; offset <= window.end - window.start; ++offset) {
        if (!std::ranges::binary_search(stored, window.start + offset))
            missing.append(window.start + offset);
    }
    return missing;
}

/// A range ends with the first number that lies at least `gapSize` above its start.
QList<KMsgSeqRange> groupIntoRanges(const QList<qint64>& numbers, qint64 gapSize)
{
    QList<KMsgSeqRange> ranges;
    bool open = false;
    for (const qint64 number : numbers) {
        if (!open)
            ranges.append({.start = number});
        ranges.last().end = number;
        open = number - ranges.last().start < gapSize;
    }
    return ranges;
}

} // namespace

bool KStorageWorker::insertOrUpdateMsgsByClient(const KDataBase::Msgs& msgs, QVariantMap& result)
{
    const bool indexed = m_database.isMsgRecordClientIdIndexExist();
    KUtils::logInfo(indexed ? "update with conflicts" : "update with query first",
                    "KRelvane::KStorageWorker::insertOrUpdateMsgsByClient");
    const auto added = m_database.upsertMsgs(keepingCleared(msgs), indexed);
    if (!added)
        return false;
    result[StoreKey::addedList].setValue(withoutDeleted(*added));
    result[StoreKey::confirmedList].setValue(confirmOwnMsgs(msgs));
    return true;
}

/// A message of this PC whose cloud copy has come was sent, whatever its row says: its answer may
/// have been lost, or the run that sent it may have ended first. Left unsent, it would be sent
/// again. Confirmed in the same task as the copy is stored, the row is never read as unsent after.
KDataBase::Msgs KStorageWorker::confirmOwnMsgs(const KDataBase::Msgs& pulled)
{
    const QString thisPc = KUtils::getDeviceId();
    QStringList clientIds;
    for (const Msg::KMsg& msg : pulled) {
        if (msg.senderDeviceId == thisPc)
            clientIds.append(Tables::sqlClientId(msg.clientId));
    }
    if (clientIds.isEmpty())
        return {};

    const QString unconfirmed =
        QString("client_id IN (%1) AND status IN (%2, %3)")
            .arg(clientIds.join(','), QString::number(toNumber(MsgState::Sending)),
                 QString::number(toNumber(MsgState::SendFailed)));
    std::optional<KDataBase::Msgs> rows = m_database.selectMsgs(unconfirmed);
    const QString sent = QString("status = %1").arg(toNumber(MsgState::Sent));
    if (!rows || rows->isEmpty() || !m_database.updateMsgs(sent, unconfirmed))
        return {};
    for (Msg::KMsg& row : *rows)
        row.state = MsgState::Sent;
    return *rows;
}

bool KStorageWorker::retrieveSequenceRelatedToMsg(const QVariantMap& params, QVariantMap& result)
{
    const QString tag = "KRelvane::KStorageWorker::retrieveSequenceRelatedToMsg";
    const KMsgSeqRange window{params[StoreKey::start].toLongLong(),
                              params[StoreKey::end].toLongLong()};
    KUtils::logInfo(QString("start: %1; end: %2").arg(window.start).arg(window.end), tag);
    if (window.start < 1 || window.end <= window.start)
        return false;
    const auto stored = m_database.retrieveSequenceRecordRelatedToMsgId(window);
    if (!stored)
        return false;

    const QList<qint64> missing = missingNumbers(window, *stored);
    if (missing.isEmpty())
        KUtils::logInfo("missing sequences is empty", tag);
    const qint64 gapSize = params.value(StoreKey::gapSize, defaultGapSize).toLongLong();
    result[StoreKey::ranges].setValue(groupIntoRanges(missing, gapSize));
    return true;
}

bool KStorageWorker::getSequenceRange(QVariantMap& result)
{
    const auto range = m_database.sequenceRange();
    if (range)
        result[StoreKey::range].setValue(*range);
    return range.has_value();
}

} // namespace KRelvane
