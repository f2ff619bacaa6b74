#pragma once

#include <QString>
#include <QVariantMap>

/// The keys of KRelvaneMgr::updateMsg(), each of which sets one column of a stored message.
namespace KRelvane::MsgField {

inline constexpr char path[] = "path";
inline constexpr char state[] = "state"; ///< The number of a MsgState.
inline constexpr char fileId[] = "fileId";
inline constexpr char fileName[] = "fileName";
inline constexpr char fileSize[] = "fileSize";
inline constexpr char taskId[] = "taskId";
inline constexpr char isThumbnail[] = "isThumbnail";
inline constexpr char thumbnailPath[] = "thumbnailPath";
inline constexpr char cloudPath[] = "cloudPath";
inline constexpr char recipientDeviceId[] = "recipientDeviceId";
inline constexpr char type[] = "type"; ///< The number of a KMsgType.
inline constexpr char clientId[] = "clientId";
inline constexpr char multiClientId[] = "multiClientId";
inline constexpr char senderDeviceName[] = "sender_device_name";
inline constexpr char serverId[] = "server_id";
inline constexpr char sequenceId[] = "sequence_id";
inline constexpr char view[] = "view";

} // namespace KRelvane::MsgField

namespace KRelvane {

/// The SQL assignments for a map of MsgField keys. Other keys and null values are left out.
QString msgAssignments(const QVariantMap& values);

} // namespace KRelvane
