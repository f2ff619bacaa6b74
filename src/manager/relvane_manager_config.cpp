/*
 * Fills m_config from cloud configuration items and passes part of it on to the KUtils settings.
 * loadCloudConfiguration runs the loaders in turn, and they open their items as KConfigItem and
 * store values through the assign helpers, which keep the earlier value when a key is missing. The
 * V3 item is also watched, so its switch can change again after the first load.
 * getQvdSendingShowTime and isAllowedToPopupMsgNotice then answer from m_config alone.
 */
#include "manager/config_item.h"
#include "manager/relvane_manager.h"
#include "sdk/app/cloud_config.h"
#include "utils/log.h"
#include "utils/settings.h"

#include <QDateTime>

#include <algorithm>
#include <limits>

namespace {

constexpr qint64 softbusGroup = 60;
constexpr KConfigItem::Address featureItem{.id = 2047, .group = softbusGroup};
constexpr KConfigItem::Address softbusV3Item{.id = 51844, .group = softbusGroup};
constexpr KConfigItem::Address addMobileDeviceItem{.id = 12353};
constexpr KConfigItem::Address sendMyDeviceItem{.id = 38488};
constexpr KConfigItem::Address shortcutBubbleItem{.id = 50337};
constexpr KConfigItem::Address daysExpiredItem{.id = 58975};

constexpr int defaultSendingShowTimeMs = 2000;

constexpr KConfigItem::FailureTexts softbusGroupFailures{
    .noService = "instance == nullptr",
    .noItem = "qvdConfigurationData == nullptr",
    .noChildren = "qvdValueMap is empty",
    .nullChild = "childsData[0] is empty",
    .noValues = "qvdValueMap is empty",
};

constexpr KConfigItem::FailureTexts plainItemFailures{
    .noService = "instance is nullptr",
    .noItem = "qvdConfigurationData is nullptr",
    .noChildren = "childsData or childsData.first() is empty",
    .nullChild = "childsData or childsData.first() is empty",
    .noValues = "qvdValueMap is empty",
};

constexpr KConfigItem::FailureTexts daysExpiredFailures{
    .noService = "zvoqvdcombinstance is nullptr",
    .noItem = "module group is nullptr",
    .noChildren = "moudles is empty",
    .nullChild = "module is nullptr",
    .noValues = nullptr,
};

// An empty optional keeps what the field holds, so a missing key does not undo an earlier value.
// Value is deduced from both arguments, so their types must agree exactly.
template<typename Value>
void assign(std::atomic<Value>& field, std::optional<Value> value)
{
    if (value)
        field = *value;
}

// An empty optional compares less than any number, so one test turns away a missing value, 0 and
// negatives. A field holding 1500 keeps it on 0 and takes 300.
void assignPositive(std::atomic<int>& field, std::optional<int> value)
{
    if (value > 0)
        field = *value;
}

/// Timers, the page's among them, count milliseconds in an int.
constexpr int longestTimeoutSec = std::numeric_limits<int>::max() / 1000;

// The ceiling is 2147483647 / 1000 = 2147483 seconds, whose 2147483000 ms still fit an int. A
// configured 3000000 is stored as 2147483.
void assignTimeout(std::atomic<int>& field, std::optional<int> seconds)
{
    if (seconds > 0)
        field = std::min(*seconds, longestTimeoutSec);
}

} // namespace

// The signal comes last, so that listeners find all items already tried. It is sent even when some
// could not be read.
void KRelvaneMgr::loadCloudConfiguration()
{
    loadQvdConfigurationData();
    loadQvdAddMobileDevice();
    loadQvdSendMyDevice();
    loadQvdShortcutBubble();
    watchSoftbusV3QvdData();
    loadQvdMsgNotifyDaysExpired();
    emit sigConfigurationLoaded();
}

void KRelvaneMgr::loadQvdConfigurationData()
{
    // Sent before the item is opened, so that KUtils gets the current value even if the function
    // returns early.
    KUtils::setNearfieldSwitch(m_config.nearfieldSwitch);

    const KConfigItem item(featureItem, softbusGroupFailures);
    if (!item) {
        // After other failures KUtils still receives the switch as it stands; an item without a
        // child leaves that setting alone.
        if (item.status() != KConfigItem::Status::NoChild)
            KUtils::setSoftbussRelvane(m_config.featureSwitch);
        return;
    }

    // Unlike the fields filled by assign, a missing key does not keep the earlier setting here: it
    // counts as false.
    KUtils::setRelvaneFeatureCheck(item.flag("relvane_feature_check").value_or(false));
    assign(m_config.featureSwitch, item.flag("softbuss_relvane"));
    KUtils::setSoftbussRelvane(m_config.featureSwitch);

    assign(m_config.officeFileSwitch, item.flag("relvane_office_file_switch"));
    assign(m_config.fileSizeLimit, item.truncated64("relvane_size_limit"));
    assignTimeout(m_config.heartbeatTimeoutSec,
                  item.truncated("relvane_heartbeatTimeoutSec", "heartbeatTimeoutSec"));
    assignTimeout(m_config.webTimeoutSec, item.truncated("webTimeoutSec"));
    m_config.supportTypes += item.texts("relvane_support_type");

    assign(m_config.nearfieldSwitch, item.flag("relvane_nearfield_switch"));
    KUtils::setNearfieldSwitch(m_config.nearfieldSwitch);
    KUtils::setNearfieldDataSendPerSecond(
        item.truncated("relvane_nearfield_datasendpersecond").value_or(0));

    assignPositive(m_config.systemToastExpiration, item.truncated("systemToastExpiration"));
    // The pull and V3 switches go to KUtils as a pair, here and in loadSoftbusV3QvdData, so each
    // update must bring the current value of the other.
    if (const auto pull = item.flag("softbus_pull_msg_switch", "pullMsgSwitch")) {
        m_config.pullMsgSwitch = *pull;
        KUtils::setPullMsgSwitch(m_config.pullMsgSwitch, m_config.useV3Switch);
    }
    assign(m_config.heartBeatSwitch, item.flag("relvane_heart_beat", "heartbeat"));
}

void KRelvaneMgr::loadQvdAddMobileDevice()
{
    if (const KConfigItem item{addMobileDeviceItem, plainItemFailures}) {
        assign(m_config.addMobileDeviceEmergencySwitch,
               item.flag("relvane_addMobileDevice_emergency_switch"));
    }
}

void KRelvaneMgr::loadQvdSendMyDevice()
{
    const KConfigItem item(sendMyDeviceItem, plainItemFailures);
    if (!item)
        return;

    assignPositive(m_config.sendingShowTime, item.wholeNumber("sending_show_time"));
    if (const auto enabled = item.flag("enableSendMyDevice"))
        KUtils::setSendMyDeviceSwitch(*enabled);
    if (const auto disabled = item.flag("disableSendToUlvexReport"))
        KUtils::setDisableSendToUlvexReport(*disabled);

    // The count and the interval are read for the log alone.
    item.wholeNumber("sendToUlvexReportMaxCount");
    if (const auto seconds = item.wholeNumber("sendToUlvexFirstReportTimerSec"); seconds > 0)
        KUtils::setSendToUlvexFirstReportTimerSec(*seconds);
    item.wholeNumber("sendToUlvexReportIntervalSec");

    if (const auto enabled = item.flag("enableWin11MenuSendMyDevice"))
        KUtils::setEnableWin11MenuSendMyDevice(*enabled);
}

void KRelvaneMgr::loadQvdShortcutBubble()
{
    const KConfigItem item(shortcutBubbleItem, plainItemFailures);
    if (!item)
        return;

    assign(m_config.addShortcutBubbleMainSwitch, item.flag("addShortcutBubbleMainSwitch"));
    assignPositive(m_config.addShortcutBubblePopupInterval,
                   item.wholeNumber("addShortcutBubblePopupInterval"));
    assignPositive(m_config.addShortcutBubbleFromOpenRelvane,
                   item.wholeNumber("addShortcutBubbleFromOpenRelvane"));
}

void KRelvaneMgr::watchSoftbusV3QvdData()
{
    KQvdcomb* service = KQvdcomb::getInstance();
    if (!service)
        return;
    loadSoftbusV3QvdData();
    // SLOT turns the signature into text, so the compiler will not notice if the slot is renamed
    // or its parameters change.
    service->addWatch(softbusGroup, softbusV3Item.id, this,
                      SLOT(onRyxV3qvdDataUpdate(qint64, qint64)));
}

void KRelvaneMgr::onRyxV3qvdDataUpdate(qint64 /*group*/, qint64 id)
{
    if (id == softbusV3Item.id)
        loadSoftbusV3QvdData();
}

void KRelvaneMgr::loadSoftbusV3QvdData()
{
    const KConfigItem item(softbusV3Item, softbusGroupFailures);
    const QJsonValue supported = item.value("support_ryx_v3");
    if (supported.isUndefined() || supported.isNull())
        return;
    // Going through QVariant accepts more than JSON booleans: 1 and "true" give true, "0" and
    // "false" give false. QJsonValue::toBool would give false for any number or string.
    m_config.useV3Switch = supported.toVariant().toBool();
    KUtils::setPullMsgSwitch(m_config.pullMsgSwitch, m_config.useV3Switch);
}

void KRelvaneMgr::loadQvdMsgNotifyDaysExpired()
{
    const KConfigItem item(daysExpiredItem, daysExpiredFailures);
    if (!item)
        return;

    const qint64 days = KConfigItem::truncate(item.value("days_expired").toDouble());
    if (days < 0) {
        KUtils::logInfo("days_expired is invalid");
        return;
    }
    m_config.daysExpired = days;
    KUtils::logInfo(QString("expired in %1 days").arg(days));
}

int KRelvaneMgr::getQvdSendingShowTime() const
{
    // Read once, because the field is atomic and a load between the test and the return could
    // change it.
    const int configured = m_config.sendingShowTime;
    return configured == KConfigValues::unset ? defaultSendingShowTimeMs : configured;
}

bool KRelvaneMgr::isAllowedToPopupMsgNotice(qint64 msgTimeSecs) const
{
    // The time is a peer's word, and QDateTime overflows on one that is far enough out.
    constexpr qint64 endOfYear9999 = 253'402'300'799;
    const qint64 seconds = qBound<qint64>(0, msgTimeSecs, endOfYear9999);

    // daysTo counts midnights, not spans of 24 hours: 23:55 to 00:05 the next day is 1. A message
    // dated tomorrow gives -1.
    const qint64 days = QDateTime::fromSecsSinceEpoch(seconds).daysTo(QDateTime::currentDateTime());
    KUtils::logInfo(QString("msg elapsed %1 days").arg(days));
    // The limit itself is included: with daysExpired at 7, a message 7 days old passes and one 8
    // days old does not.
    return days >= 0 && days <= m_config.daysExpired;
}
