#pragma once

/// The keys of the store tasks' parameter and result maps. KStorageWorker::TaskType tells which
/// task uses which.
namespace KRelvane::StoreKey {

inline constexpr char isSuccess[] = "isSuccess"; ///< bool, in every result

inline constexpr char deviceInfo[] = "deviceInfo";         ///< KDeviceInfo
inline constexpr char deviceInfoList[] = "deviceInfoList"; ///< QList<KDeviceInfo>

inline constexpr char msg[] = "msg";                     ///< KMsg
inline constexpr char msgList[] = "msgList";             ///< QList<KMsg>
inline constexpr char addedList[] = "addedList";         ///< QList<KMsg>
inline constexpr char leftOutList[] = "leftOutList";     ///< QList<KMsg>
inline constexpr char confirmedList[] = "confirmedList"; ///< QList<KMsg>
inline constexpr char msgId[] = "msgId";                 ///< qint64
inline constexpr char clientId[] = "clientId";           ///< qint64
inline constexpr char findList[] = "findList";           ///< QList<quint64>
inline constexpr char count[] = "count";                 ///< int
inline constexpr char containDelete[] = "containDelete"; ///< bool
inline constexpr char containSelf[] = "containSelf";     ///< bool
inline constexpr char condition[] = "condition";         ///< SQL; texts through sqlText()
inline constexpr char updateValues[] = "updateValues";   ///< SQL; texts through sqlText()

inline constexpr char start[] = "start";     ///< qint64
inline constexpr char end[] = "end";         ///< qint64
inline constexpr char gapSize[] = "gapSize"; ///< qint64
inline constexpr char range[] = "range";     ///< KMsgSeqRange
inline constexpr char ranges[] = "ranges";   ///< QList<KMsgSeqRange>

} // namespace KRelvane::StoreKey
