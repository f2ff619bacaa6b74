#pragma once

#include <QString>

namespace SoftBus::Protocol {

/// What a task's report is about, when it is not about a near-field device.
namespace Channel {
inline constexpr char tempSpace[] = "temp";
inline constexpr char cloud[] = "cloud";
inline constexpr char ping[] = "ping"; ///< Not a channel: the count of the task's channels.
} // namespace Channel

/// The taskType of a near-field notice, and the fileTaskType of a message's ext info.
enum class NearFieldTaskType : qint32 {
    Unknown = 0,
    Receive = 1,
    Send = 2,
};

/// The fileStatus of a near-field notice.
enum class NearFieldStatus : qint32 {
    Started = 3,
    Accepted = 4, ///< Counts as a start.
    Paused = 5,
    Resumed = 6,
    Progress = 7,
    Finished = 8,
    Cancelled = 9,
    Failed = 10,
};

} // namespace SoftBus::Protocol

/// How a transfer task stands on one of its channels. The far side may send other numbers too.
namespace SoftBus::ProtocolWrap::FileTransfer {

enum class TaskType : qint32 {
    Send = 0,
    Receive = 1,
};

enum class Status : qint32 {
    Failed = -1,
    Waiting = 0,
    Paused = 1,
    Running = 2,
    Cancelled = 3,
    Finished = 4,
};

/// The values of Info::errorCode that the module tells apart.
namespace ErrorCode {
inline constexpr qint32 none = 0;
inline constexpr qint32 general = 1;
inline constexpr qint32 fileExpired = 2;      ///< Of a download.
inline constexpr qint32 spaceUnavailable = 3; ///< Of an upload to the temporary space.
inline constexpr qint32 sourceUnreadable = 4; ///< Of an upload: the file could not be read.
inline constexpr qint32 sourceChanged = 5;    ///< Of an upload: the file changed meanwhile.
} // namespace ErrorCode

/// The values of Info::detailErrorCode that the module tells apart, all on the cloud channel.
namespace CloudError {
inline constexpr qint32 cancelled = -2;
inline constexpr qint32 fileTooLarge = 19;
inline constexpr qint32 spaceFull = 32;
} // namespace CloudError

/// One report of a task. A file in the cloud or the temporary space has its id as its path.
struct Info
{
    QString source;
    TaskType taskType = TaskType::Send;
    Status transferStatus = Status::Waiting;
    qint64 inputFileSizeInByte = 0;  ///< The whole file.
    qint64 outputFileSizeInByte = 0; ///< Done so far.
    QString inputFilePath;
    QString outputFilePath;
    QString errorMessage;
    qint32 errorCode = ErrorCode::none;
    qint32 detailErrorCode = 0;
};

/// One report of an upload to the cloud.
struct CloudInfo : Info
{
    QString cloudDir;
    QString newFileName;
    QString virtualPath;
};

} // namespace SoftBus::ProtocolWrap::FileTransfer
