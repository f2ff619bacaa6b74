#pragma once

#include "records/msg.h"

#include <QVariantMap>

#include <optional>

/// The message store as the transfers use it. Each call blocks the task thread until the store has
/// answered, and does nothing without a manager. Message ids are decimal text.
namespace StoredMsgs {

std::optional<KRelvane::Msg::KMsg> find(const QString& msgId);
/// Never finds one for the id 0, which all messages without a transfer share.
std::optional<KRelvane::Msg::KMsg> findByMultiClientId(quint64 clientId);
void insert(const KRelvane::Msg::KMsg& msg);
void update(const QString& msgId, const QVariantMap& values);
void updateExtInfo(const QString& msgId, const QVariantMap& values);

/// Unties the message from the transfer that owns it and returns that owner's id, if any.
QString takeOwnerId(const QString& msgId);

} // namespace StoredMsgs
