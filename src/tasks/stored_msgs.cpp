#include "tasks/stored_msgs.h"

#include "manager/relvane_manager.h"

using KRelvane::Msg::KMsg;

namespace StoredMsgs {

std::optional<KMsg> find(const QString& msgId)
{
    KRelvaneMgr* manager = KRelvaneMgr::instance();
    const qint64 id = msgId.toLongLong();
    KMsg msg;
    if (!manager || id == 0 || !manager->syncQueryMsg(id, &msg))
        return std::nullopt;
    return msg;
}

std::optional<KMsg> findByMultiClientId(quint64 clientId)
{
    KRelvaneMgr* manager = KRelvaneMgr::instance();
    const auto id = static_cast<qint64>(clientId);
    KMsg msg;
    if (!manager || id == 0 || !manager->syncQueryMsgByMultiClientId(id, &msg))
        return std::nullopt;
    return msg;
}

void insert(const KMsg& msg)
{
    if (KRelvaneMgr* manager = KRelvaneMgr::instance())
        manager->syncInsertMsg(msg);
}

void update(const QString& msgId, const QVariantMap& values)
{
    if (KRelvaneMgr* manager = KRelvaneMgr::instance())
        manager->updateMsg(msgId.toLongLong(), values, /*sync=*/true);
}

void updateExtInfo(const QString& msgId, const QVariantMap& values)
{
    if (KRelvaneMgr* manager = KRelvaneMgr::instance())
        manager->syncUpdateMsgExtInfo(msgId.toLongLong(), values);
}

QString takeOwnerId(const QString& msgId)
{
    KRelvaneMgr* manager = KRelvaneMgr::instance();
    QString ownerId = manager ? manager->syncGetOwnerIdByMsgId(msgId) : QString();
    if (!ownerId.isEmpty())
        updateExtInfo(msgId, {{"ownerId", ""}, {"fileTaskType", 0}, {"recvTime", 0}});
    return ownerId;
}

} // namespace StoredMsgs
