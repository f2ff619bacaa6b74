#include "store/storage_worker.h"

#include "manager/relvane_manager.h"
#include "store/tables.h"
#include "utils/host.h"

#include <QMap>

#include <algorithm>

namespace KRelvane {

using Msg::KMsg;

namespace {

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
    // A copy may match by either id: a message sent from here has no server id until its answer
    // comes, and one that came by near field may have had another.
    for (const KMsg& copy : copies) {
        if (copy.serverId != 0)
            byServerId.remove(copy.serverId);
        if (copy.clientId != 0 && serverIdOfClientId.contains(copy.clientId))
            byServerId.remove(serverIdOfClientId.value(copy.clientId));
    }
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
    if (msgs.isEmpty())
        return;
    const auto copies = m_database.selectMsgs(copiesOf(msgs));
    if (!copies)
        return;
    const KDataBase::Msgs missing = keepingCleared(withoutCopies(msgs, *copies));
    if (m_database.replaceMsgs(missing))
        reportHistory(missing);
}

} // namespace KRelvane
