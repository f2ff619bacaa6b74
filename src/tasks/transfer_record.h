#pragma once

#include "records/msg.h"

#include <QSet>
#include <QStringList>

/// The running transfer of one message's file.
struct TransferRecord
{
    static constexpr int unknownChannelCount = -1;

    QString msgId;
    QString fileId; ///< In the temporary space; downloads only.
    QString taskId; ///< Empty until the task has reported.
    qint64 fileSize = 0;
    QString path;
    KMsgType type = KMsgType::Invalid;
    QSet<QString> lostChannels;
    QSet<QString> endedChannels; ///< Finished, cancelled or paused.
    int channelCount = unknownChannelCount;
    bool nearField = false; ///< The file may go by near field as well.
    QString fileName;       ///< A download's, when its path holds only a shortened form of it.

    bool isDownload() const { return !fileId.isEmpty(); }
    bool usesNearField() const { return nearField || type == KMsgType::NearFieldFile; }
};

/// A soft-bus task that moves a file between this PC and devices nearby.
struct NearFieldTask
{
    QString msgId;
    QString taskKey; ///< The task id in decimal.
    QStringList recipientDeviceIds;
    bool resendReady = false;
    bool progressed = false;
    QString resendDestination;
    QString resendPath;
    qint64 lastProgress = 0; ///< Percent.
    int refCount = 0;        ///< One for each recipient that has not ended yet.
};
