#include "store/storage_worker.h"

#include "manager/relvane_manager.h"
#include "store/tables.h"
#include "utils/host.h"

#include <QDateTime>
#include <QMap>

#include <algorithm>
#include <map>

namespace KRelvane {

using Msg::KMsg;

namespace {

/// Finds the day's messages that have no server id, and so cannot be told from the cloud's copies.
QString unconfirmedOn(QDate day)
{
    return QString("msg_time > %1 AND msg_time < %2 AND server_id = 0")
        .arg(day.startOfDay().toSecsSinceEpoch())
        .arg(day.addDays(1).startOfDay().toSecsSinceEpoch());
}

QString copiesOf(const KDataBase::Msgs& msgs)
{
    QStringList serverIds;
    QStringList clientIds;
    for (const KMsg& msg : msgs) {
        serverIds.append(QString::number(msg.serverId));
        clientIds.append(Tables::sqlClientId(msg.clientId));
    }
    return QString("server_id IN (%1) OR client_id IN (%2)")
        .arg(serverIds.join(','), clientIds.join(','));
}

/// The messages of which no copy is stored, each once, by ascending server id.
KDataBase::Msgs withoutCopies(const KDataBase::Msgs& msgs, const KDataBase::Msgs& copies)
{
    QMap<quint64, KMsg> byServerId;
    QMap<quint64, qint64> serverIdOfClientId;
    for (const KMsg& msg : msgs) {
        byServerId.insert(msg.serverId, msg);
        if (msg.clientId != 0)
            serverIdOfClientId.insert(msg.clientId, msg.serverId);
    }
    for (const KMsg& copy : copies)
        byServerId.remove(copy.serverId != 0 ? copy.serverId
                                             : serverIdOfClientId.value(copy.clientId));
    return byServerId.values();
}

void reportHistory(const KDataBase::Msgs& inserted)
{
    const auto own = std::ranges::count(inserted, KUtils::getDeviceId(), &KMsg::senderDeviceId);
    if (const KRelvaneStatistics* statistics = KRelvaneMgr::statistics())
        statistics->reportGetHistory(inserted.size() - own, own);
}

} // namespace

void KStorageWorker::insertUnreadMsgs(const KDataBase::Msgs& msgs)
{
    std::map<QDate, KDataBase::Msgs> days;
    for (const KMsg& msg : msgs)
        days[QDateTime::fromSecsSinceEpoch(msg.time).date()].append(msg);
    for (const auto& [day, msgsOfDay] : days)
        insertUnreadMsgsOfDay(day, msgsOfDay);
}

void KStorageWorker::insertUnreadMsgsOfDay(QDate day, const KDataBase::Msgs& msgs)
{
    const std::optional<int> unconfirmed = m_database.countMsgs(unconfirmedOn(day));
    if (!unconfirmed || *unconfirmed > 0)
        return;
    const auto copies = m_database.selectMsgs(copiesOf(msgs));
    if (!copies)
        return;
    const KDataBase::Msgs missing = withoutCopies(msgs, *copies);
    if (m_database.replaceMsgs(missing))
        reportHistory(missing);
}

} // namespace KRelvane
