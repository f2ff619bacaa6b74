#include "manager/relvane_manager.h"

#include "records/enums.h"
#include "store/msg_update.h"
#include "store/sql_text.h"
#include "store/tables.h"

using namespace KRelvane;
using Msg::KMsg;
using Tables::withMsgId;

namespace {

bool succeeded(const QVariantMap& result)
{
    return result[StoreKey::isSuccess].toBool();
}

template<typename Value>
void takeOver(Value& field, const QVariant& value)
{
    if (!value.isNull())
        field = value.value<Value>();
}

template<typename Value>
void writeOut(Value* out, const Value& value)
{
    if (out)
        *out = value;
}

} // namespace

bool KRelvaneMgr::insertMsg(const KMsg& msg)
{
    return m_storage.postTask(StoreTask::InsertMsg, {{StoreKey::msg, QVariant::fromValue(msg)}})
           > 0;
}

bool KRelvaneMgr::insertMsgs(const QList<KMsg>& msgs)
{
    return m_storage.postTask(StoreTask::InsertMsgs,
                              {{StoreKey::msgList, QVariant::fromValue(msgs)}})
           > 0;
}

bool KRelvaneMgr::removeMsg(qint64 msgId)
{
    return m_storage.postTask(StoreTask::DeleteMsg, {{StoreKey::msgId, msgId}}) > 0;
}

void KRelvaneMgr::updateMsg(qint64 msgId, const QVariantMap& values, bool sync)
{
    if (msgId > 0)
        updateMsgsWhere(withMsgId(msgId), keepingSentState(msgId, values), sync);
}

void KRelvaneMgr::updateMsgWithClientId(quint64 clientId, const QVariantMap& values, bool sync)
{
    if (clientId != 0)
        updateMsgsWhere("client_id = " + Tables::sqlClientId(clientId), values, sync);
}

bool KRelvaneMgr::syncInsertMsg(const KMsg& msg)
{
    return succeeded(
        runStoreTask(StoreTask::InsertMsg, {{StoreKey::msg, QVariant::fromValue(msg)}}));
}

bool KRelvaneMgr::syncQueryMsg(qint64 msgId, KMsg* out)
{
    if (!out)
        return false;
    const QVariantMap result = runStoreTask(StoreTask::QueryMsg, {{StoreKey::msgId, msgId}});
    *out = result[StoreKey::msg].value<KMsg>();
    return succeeded(result);
}

bool KRelvaneMgr::syncQueryMsgByMultiClientId(qint64 multiClientId, KMsg* out)
{
    // 0 is what every message without a multi-channel transfer has.
    QList<KMsg> msgs;
    if (!out || multiClientId == 0
        || !syncSelectMsgs(QString("multi_clientid=%1").arg(multiClientId), &msgs)
        || msgs.size() != 1)
        return false;
    *out = msgs.first();
    return true;
}

bool KRelvaneMgr::syncRemoveMsg(qint64 msgId)
{
    if (!succeeded(runStoreTask(StoreTask::DeleteMsg, {{StoreKey::msgId, msgId}})))
        return false;
    // Its upload, dropped with it, says no more.
    QMetaObject::invokeMethod(&m_heldSends,
                              [this, msgId] { m_heldSends.release(QString::number(msgId)); });
    return true;
}

bool KRelvaneMgr::syncSelectMsgs(const QString& condition, QList<KMsg>* out)
{
    if (!out)
        return false;
    const QVariantMap result =
        runStoreTask(StoreTask::selectMsgs, {{StoreKey::condition, condition}});
    if (!succeeded(result))
        return false;
    *out = result[StoreKey::msgList].value<QList<KMsg>>();
    return true;
}

bool KRelvaneMgr::syncClearAllMsg()
{
    if (!succeeded(runStoreTask(StoreTask::DeleteAllMsgs, {})))
        return false;
    QMetaObject::invokeMethod(&m_heldSends, [this] { m_heldSends.releaseAll(); });
    return true;
}

bool KRelvaneMgr::syncUpdateMsgExtInfo(qint64 msgId, const QVariantMap& values)
{
    KMsg msg;
    if (!syncQueryMsg(msgId, &msg))
        return false;

    KMsgExtInfo info;
    info.fromJsonString(msg.extInfo);
    takeOver(info.ownerId, values["ownerId"]);
    takeOver(info.fileTaskType, values["fileTaskType"]);
    takeOver(info.recvTime, values["recvTime"]);
    takeOver(info.picWidth, values["picWidth"]);
    takeOver(info.picHeight, values["picHeight"]);
    return succeeded(runStoreTask(
        StoreTask::UpdateMsg, {{StoreKey::updateValues, "ext_info=" + sqlText(info.toJsonString())},
                               {StoreKey::condition, withMsgId(msgId)}}));
}

bool KRelvaneMgr::syncFindMsgByOwnerId(const QString& ownerId, QString* msgId,
                                       QString* senderDeviceId, QString* recipientDeviceId,
                                       KMsgExtInfo* extInfo)
{
    QList<KMsg> msgs;
    syncSelectMsgs("ext_info!='' and msg_deleted <> 1", &msgs);
    for (const KMsg& msg : std::as_const(msgs)) {
        KMsgExtInfo info;
        if (!info.fromJsonString(msg.extInfo)
            || info.ownerId.compare(ownerId, Qt::CaseInsensitive) != 0)
            continue;
        writeOut(msgId, QString::number(msg.msgId));
        writeOut(senderDeviceId, msg.senderDeviceId);
        writeOut(recipientDeviceId, msg.recipientDeviceId);
        writeOut(extInfo, info);
        return true;
    }
    return false;
}

QString KRelvaneMgr::syncGetOwnerIdByMsgId(const QString& msgId)
{
    bool isNumber = false;
    const qint64 id = msgId.toLongLong(&isNumber);
    KMsg msg;
    KMsgExtInfo info;
    if (isNumber && syncQueryMsg(id, &msg))
        info.fromJsonString(msg.extInfo);
    return info.ownerId;
}

/// The GUI thread must never wait for the disk, so there the result is empty.
QVariantMap KRelvaneMgr::runStoreTask(StoreTask type, const QVariantMap& params)
{
    return QThread::currentThread() == thread() ? QVariantMap()
                                                : m_storage.runTaskSync(type, params);
}

void KRelvaneMgr::updateMsgsWhere(const QString& condition, const QVariantMap& values, bool sync)
{
    const QString assignments = msgAssignments(values);
    if (assignments.isEmpty())
        return;
    const QVariantMap params{{StoreKey::updateValues, assignments},
                             {StoreKey::condition, condition}};
    if (sync)
        runStoreTask(StoreTask::UpdateMsg, params);
    else
        m_storage.postTask(StoreTask::UpdateMsg, params);
}

/// A file goes out on several channels. Once one has delivered it, the others cannot take that
/// back.
QVariantMap KRelvaneMgr::keepingSentState(qint64 msgId, QVariantMap values)
{
    constexpr int sent = toNumber(MsgState::Sent);
    const QVariant state = values.value(MsgField::state);
    if (state.isNull())
        return values;

    const std::lock_guard lock(m_sentMsgIdsMutex);
    if (state.toInt() == sent)
        m_sentMsgIds.insert(msgId);
    else if (m_sentMsgIds.contains(msgId))
        values[MsgField::state] = sent;
    return values;
}
