#include "ui/posted_msgs.h"

#include "manager/relvane_manager.h"
#include "records/enums.h"
#include "store/msg_update.h"

namespace PostedMsgs {

void insert(const KRelvane::Msg::KMsg& msg)
{
    if (KRelvaneMgr* manager = KRelvaneMgr::instance())
        manager->insertMsg(msg);
}

void update(const QString& msgId, const QVariantMap& values)
{
    if (KRelvaneMgr* manager = KRelvaneMgr::instance())
        manager->updateMsg(msgId.toLongLong(), values);
}

void setState(const QString& msgId, MsgState state)
{
    update(msgId, {{KRelvane::MsgField::state, toNumber(state)}});
}

} // namespace PostedMsgs
