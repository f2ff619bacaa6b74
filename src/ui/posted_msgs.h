#pragma once

#include "records/msg.h"

#include <QVariantMap>

/// The page handlers' writes to the message store. Each is posted, and dropped without a manager.
namespace PostedMsgs {

void insert(const KRelvane::Msg::KMsg& msg);

/// Takes the keys of KRelvaneMgr::updateMsg(); a null value leaves its column as it is.
void update(const QString& msgId, const QVariantMap& values);
void setState(const QString& msgId, MsgState state);

} // namespace PostedMsgs
