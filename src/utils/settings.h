#pragma once

#include "records/file_identity.h"

#include <QString>

#include <optional>

/// The module's persistent values, from any thread. Nothing is cached, since other parts of the
/// suite share the stores.
namespace KUtils {

void getPullMsgSwitch(bool* pull, bool* useV3);
void setPullMsgSwitch(bool pull, bool useV3);

bool getLocalFileUploadCloud();
void setLocalFileUploadCloud(bool upload);

bool getPhoneFileGuideFlag();
void setPhoneFileGuideFlag(bool flag);

int getAddShortcutBubbleFromOpenRelvaneFlag();
void setAddShortcutBubbleFromOpenRelvaneFlag(int flag);
int getAddShortcutBubbleFromSendPopupCount();
void setAddShortcutBubbleFromSendPopupCount(int count);
qint64 getAddShortcutBubbleFromSendPopupTime();
void setAddShortcutBubbleFromSendPopupTime(qint64 time);

/// Where the user's last "Clear" ended, by what the cloud gave the messages that it took away: the
/// highest of their sequence numbers, and the latest of their times on the cloud's clock. A zero
/// says that none told it; both are zero when the user has never cleared.
struct ClearedMark
{
    qint64 seqId = 0;
    qint64 timeSecs = 0;
    /// An earlier version kept this PC's time of the "Clear" in place of the cloud's, whose clock
    /// may be behind. 0 in any other mark.
    qint64 localTimeSecs = 0;
};
ClearedMark getClearedMark(const QString& userId);
void setClearedMark(const QString& userId, ClearedMark mark);

/// The empty file that the module made to hold the name of a message's download until its bytes
/// come. Kept here so that, after a restart too, the module gives back or lets be replaced only the
/// file that it made itself.
struct ReservedName
{
    QString path;
    KRelvane::FileIdentity file;
};
std::optional<ReservedName> getReservedName(const QString& userId, const QString& msgId);
void setReservedName(const QString& userId, const QString& msgId, const ReservedName& name);
void removeReservedName(const QString& userId, const QString& msgId);

/// By the local calendar.
bool isCloudReportTimeToday();
/// Stores the current time.
void setCloudReportTime();

bool isModalWindowLogEnabled();

// The module writes these for other programs of the suite and never reads them back.
void setSystemGoingDown();
void setEnableWin11MenuSendMyDevice(bool enable);
void setDisableSendToUlvexReport(bool disable);
void setSendToUlvexFirstReportTimerSec(int seconds);
void setNearfieldDataSendPerSecond(int rate);
void setNearfieldSwitch(bool on);
void setSendMyDeviceSwitch(bool on);
void setSoftbussRelvane(bool on);
void setRelvaneFeatureCheck(bool on);

} // namespace KUtils
