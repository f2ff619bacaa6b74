/*
 * Reads and writes the module's values through settings objects that live for one call.
 * ModuleSettings starts in the module's own group of the plug-in settings and DeviceSettings in a
 * group of the cloud settings, so the functions name only what lies below. Clear marks lie deeper,
 * in a group for each user, and reserved names in one for each user and message.
 */
#include "utils/settings.h"

#include "sdk/runtime/settings.h"
#include "utils/names.h"

#include <QDateTime>

namespace KUtils {

namespace {

// These strings are the stored format. A changed key no longer finds the values stored under the
// old one, and its getter falls back to the default.
constexpr char pullSwitchKey[] = "pullmsgswitch";
constexpr char useV3Key[] = "usev3switch";
constexpr char uploadCloudKey[] = "local_file_upload_cloud";
constexpr char phoneFileGuideKey[] = "phone_file_guide_flag";
constexpr char bubbleFlagKey[] = "addShortcutBubbleFromOpenRelvaneFlag";
constexpr char bubbleCountKey[] = "addShortcutBubbleFromSendPopupCount";
constexpr char bubbleTimeKey[] = "addShortcutBubbleFromSendPopupTime";
constexpr char reportTimeKey[] = "fileTranferCloudReportTime";
constexpr char clearedGroup[] = "cleared";
constexpr char clearedSeqIdKey[] = "seqId";
constexpr char clearedTimeKey[] = "serverTime";
constexpr char clearedLocalTimeKey[] = "time";
constexpr char reservedGroup[] = "reserved";
constexpr char reservedPathKey[] = "path";
constexpr char reservedDeviceKey[] = "device";
constexpr char reservedInodeKey[] = "inode";
constexpr char reservedModifiedKey[] = "modified";

/// The module's own group of the plug-in settings.
struct ModuleSettings : zvort::KPluginsSettings
{
    ModuleSettings()
        : KPluginsSettings(UserScope)
    {
        // The group stays open for the object's life, so a further beginGroup nests in it:
        // "cleared/42" lands below the module's group.
        beginGroup(moduleName);
    }
};

/// The device switches among the cloud settings.
struct DeviceSettings : zvort::KUlvexCloudSettings
{
    DeviceSettings()
        : KUlvexCloudSettings(UserScope)
    {
        // The key "send_my_device_switch" is thus stored as
        // "usercenter/devices/send_my_device_switch".
        beginGroup("usercenter/devices");
    }
};

QString reservedNameGroup(const QString& userId, const QString& msgId)
{
    // User "42" and message "7" give "reserved/42/7". Reading, writing and removing all build the
    // group here, so they meet at the same place.
    return QString("%1/%2/%3").arg(reservedGroup, userId, msgId);
}

} // namespace

void getPullMsgSwitch(bool* pull, bool* useV3)
{
    // Both switches count as on until something has stored them.
    const ModuleSettings settings;
    *pull = settings.value(pullSwitchKey, true).toBool();
    *useV3 = settings.value(useV3Key, true).toBool();
}

void setPullMsgSwitch(bool pull, bool useV3)
{
    ModuleSettings settings;
    settings.setValue(pullSwitchKey, pull);
    settings.setValue(useV3Key, useV3);
}

bool getLocalFileUploadCloud()
{
    // On when never stored, unlike the phone guide flag, which is then off.
    return ModuleSettings().value(uploadCloudKey, true).toBool();
}

void setLocalFileUploadCloud(bool upload)
{
    ModuleSettings().setValue(uploadCloudKey, upload);
}

bool getPhoneFileGuideFlag()
{
    return ModuleSettings().value(phoneFileGuideKey).toBool();
}

void setPhoneFileGuideFlag(bool flag)
{
    ModuleSettings().setValue(phoneFileGuideKey, flag);
}

int getAddShortcutBubbleFromOpenRelvaneFlag()
{
    // 0 when never stored.
    return ModuleSettings().value(bubbleFlagKey).toInt();
}

void setAddShortcutBubbleFromOpenRelvaneFlag(int flag)
{
    ModuleSettings().setValue(bubbleFlagKey, flag);
}

int getAddShortcutBubbleFromSendPopupCount()
{
    return ModuleSettings().value(bubbleCountKey).toInt();
}

void setAddShortcutBubbleFromSendPopupCount(int count)
{
    ModuleSettings().setValue(bubbleCountKey, count);
}

qint64 getAddShortcutBubbleFromSendPopupTime()
{
    return ModuleSettings().value(bubbleTimeKey).toLongLong();
}

void setAddShortcutBubbleFromSendPopupTime(qint64 time)
{
    ModuleSettings().setValue(bubbleTimeKey, time);
}

ClearedMark getClearedMark(const QString& userId)
{
    ModuleSettings settings;
    settings.beginGroup(QString("%1/%2").arg(clearedGroup, userId));
    // The local time is read only when no cloud time is stored. With just "time" = 900 in the
    // group the mark is 0, 0, 900; once "serverTime" exists, even as 0, localTimeSecs is 0.
    return {.seqId = settings.value(clearedSeqIdKey).toLongLong(),
            .timeSecs = settings.value(clearedTimeKey).toLongLong(),
            .localTimeSecs = settings.contains(clearedTimeKey)
                                 ? 0
                                 : settings.value(clearedLocalTimeKey).toLongLong()};
}

void setClearedMark(const QString& userId, ClearedMark mark)
{
    ModuleSettings settings;
    settings.beginGroup(QString("%1/%2").arg(clearedGroup, userId));
    settings.setValue(clearedSeqIdKey, mark.seqId);
    settings.setValue(clearedTimeKey, mark.timeSecs);
    // Nor is the given mark's localTimeSecs stored, so a mark written here reads back with 0 in
    // it.
    settings.remove(clearedLocalTimeKey);
}

std::optional<ReservedName> getReservedName(const QString& userId, const QString& msgId)
{
    ModuleSettings settings;
    settings.beginGroup(reservedNameGroup(userId, msgId));
    const QString path = settings.value(reservedPathKey).toString();
    // The path alone tells whether there is a reservation; the identity's numbers are not looked
    // at without it.
    if (path.isEmpty())
        return std::nullopt;
    return ReservedName{.path = path,
                        .file = {.device = settings.value(reservedDeviceKey).toULongLong(),
                                 .inode = settings.value(reservedInodeKey).toULongLong(),
                                 .modified = settings.value(reservedModifiedKey).toLongLong()}};
}

void setReservedName(const QString& userId, const QString& msgId, const ReservedName& name)
{
    ModuleSettings settings;
    settings.beginGroup(reservedNameGroup(userId, msgId));
    // All four keys are written, so nothing of an earlier reservation for the same message is left
    // among them.
    settings.setValue(reservedPathKey, name.path);
    settings.setValue(reservedDeviceKey, name.file.device);
    settings.setValue(reservedInodeKey, name.file.inode);
    settings.setValue(reservedModifiedKey, name.file.modified);
}

void removeReservedName(const QString& userId, const QString& msgId)
{
    // Removing a group removes every key below it, so the path and the file's identity go
    // together. A group that does not exist is no error.
    ModuleSettings().remove(reservedNameGroup(userId, msgId));
}

bool isCloudReportTimeToday()
{
    // Never stored reads as 0, a moment at the start of 1970, so the answer is then no.
    const qint64 seconds = ModuleSettings().value(reportTimeKey).toLongLong();
    // Compares dates, not elapsed time: a report stored at 23:59 is no longer today's at 00:01.
    return QDateTime::fromSecsSinceEpoch(seconds).date() == QDate::currentDate();
}

void setCloudReportTime()
{
    ModuleSettings().setValue(reportTimeKey, QDateTime::currentSecsSinceEpoch());
}

bool isModalWindowLogEnabled()
{
    // Read outside the device group. The comparison is by text, so "true" counts and "1" does not.
    return zvort::KUlvexCloudSettings(QSettings::UserScope).value("modalWindowLog").toString()
           == "true";
}

void setSystemGoingDown()
{
    ModuleSettings().setValue("down_system", 1);
}

void setEnableWin11MenuSendMyDevice(bool enable)
{
    ModuleSettings().setValue("enableWin11MenuSendMyDevice", enable);
}

void setDisableSendToUlvexReport(bool disable)
{
    ModuleSettings().setValue("disableSendToUlvexReport", disable);
}

void setSendToUlvexFirstReportTimerSec(int seconds)
{
    ModuleSettings().setValue("sendToUlvexFirstReportTimerSec", seconds);
}

void setNearfieldDataSendPerSecond(int rate)
{
    // This setter and those after it write to the cloud settings, not to the module's own group.
    DeviceSettings().setValue("relvane_nearfield_datasendpersecond", rate);
}

void setNearfieldSwitch(bool on)
{
    DeviceSettings().setValue("relvane_nearfield_switch", on);
}

void setSendMyDeviceSwitch(bool on)
{
    DeviceSettings().setValue("send_my_device_switch", on);
}

void setSoftbussRelvane(bool on)
{
    DeviceSettings().setValue("softbuss_relvane", on);
}

void setRelvaneFeatureCheck(bool on)
{
    DeviceSettings().setValue("relvane_feature_check", on);
}

} // namespace KUtils
