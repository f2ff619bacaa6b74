#pragma once

#include <QtGlobal>

// The vocabulary of the state maps that KTransferTask emits. A map lacks the keys that its state
// does not carry, and holds enumerators as plain ints.

/// The value under StateKey::status.
enum class TransferState : qint32 {
    Finished = 1,
    Failed = 2,
    DownloadStarted = 3,
    DownloadProgress = 4,
    UploadStarted = 5,
    UploadProgress = 6,
    Cancelled = 7, ///< Or paused.
};

/// The value under StateKey::error.
enum class TransferError : qint32 {
    General = 1,
    /// The temporary space refused the upload, or no longer has the file to download.
    TempSpace = 2,
    FileUnreadable = 3, ///< The file to upload could not be read.
    FileChanged = 4,    ///< The file to upload changed meanwhile.
};

namespace StateKey {

inline constexpr char status[] = "status";
inline constexpr char msgId[] = "msgId";     ///< Decimal text.
inline constexpr char taskId[] = "taskId";   ///< Decimal text or a 64-bit number.
inline constexpr char type[] = "type";       ///< A KMsgType.
inline constexpr char channel[] = "channel"; ///< "cloud", "temp" or a near-field device's id.
inline constexpr char recipientDeviceId[] = "recipientDeviceId";
inline constexpr char progress[] = "progress"; ///< Percent, as decimal text.
inline constexpr char error[] = "error";
inline constexpr char path[] = "path";
/// The file's own name, given when the path holds only a shortened form of it.
inline constexpr char fileName[] = "fileName";
inline constexpr char fileSize[] = "fileSize"; ///< A 64-bit number or decimal text.
inline constexpr char fileId[] = "fileId";
inline constexpr char cloudPath[] = "cloudPath";
inline constexpr char newFileName[] = "newFileName"; ///< The name that the cloud gave the file.
inline constexpr char ownerId[] = "ownerId";
inline constexpr char count[] = "count"; ///< How many channels the transfer runs on.
inline constexpr char lose[] = "lose";   ///< The channels that failed.
inline constexpr char lostCount[] = "lostCount";

} // namespace StateKey

/// How a file travelled, as KTransferTask::reportSendResult names it.
namespace ReportChannel {

inline constexpr char nearField[] = "near";
inline constexpr char farField[] = "far";

} // namespace ReportChannel
