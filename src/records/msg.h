#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

/// What a message is. The numbers are stored and travel to peers, which may send others.
enum class KMsgType : qint32 {
    Invalid = -1,
    Text = 0,
    CloudFile = 1,
    TempSpaceFile = 2, ///< Also goes by near field when that is on.
    NearFieldFile = 3,
    NoMessagesHint = 4,
    PhonePositionHint = 5,
};

/// Where a message stands. The numbers are stored and shown to the pages.
enum class MsgState : qint32 {
    None = 0,
    DownloadFailed = 1, ///< Or cancelled.
    Downloaded = 2,
    Downloading = 3,
    Sending = 4,
    SendFailed = 5, ///< Or cancelled.
    Sent = 6,
    Expired = 7, ///< The temporary space no longer has the file.
    LocalFileMissing = 8,
};

/// The function of the suite from which a message was sent.
enum class FuncSource : qint32 {
    MainPanel = 0,
    SendToMyDevice = 1,
};

namespace KRelvane::Msg {

/// One message of the user's list; copied by value across threads.
struct KMsg
{
    qint64 time = 0; ///< Seconds since the epoch.
    KMsgType type = KMsgType::Invalid;
    MsgState state = MsgState::None;
    QString text;
    QString senderDeviceId;
    QString senderDeviceName;
    QString recipientDeviceId;
    QString fileId;
    QString fileName;
    qint64 fileSize = 0;
    QString filePath;
    QString taskId;
    qint64 msgId = 0;     ///< This device's id for the message.
    qint64 serverId = 0;  ///< The cloud's id for it.
    quint64 clientId = 0; ///< The id under which it travels between devices; 0 for none yet.
    bool thumbnail = false;
    QString thumbnailPath;
    QString cloudPath;
    QString extInfo; ///< A KMsgExtInfo as JSON text.
    bool recvReport = false;
    QString source;
    FuncSource funcSource = FuncSource::MainPanel;
    bool deleted = false;
    qint64 multiClientId = 0; ///< The client id of the multi-channel transfer of its file.
    qint64 sequenceId = 0;
    qint32 view = 0; ///< 0 is visible.

    // Only while a send-to-my-device upload runs.
    QStringList selectedDeviceIds;
    qint64 sendTime = 0; ///< Seconds since the epoch.
    QString triggerMethod;
    QString scanFileId;

    bool operator==(const KMsg&) const = default;
};

} // namespace KRelvane::Msg

Q_DECLARE_METATYPE(KMsgType)
Q_DECLARE_METATYPE(KRelvane::Msg::KMsg)
