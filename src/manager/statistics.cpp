#include "manager/statistics.h"

#include "sdk/app/core_application.h"
#include "utils/host.h"
#include "utils/settings.h"

#include <QDateTime>

#include <algorithm>

using KRelvane::Msg::KMsg;
using KUtils::postUsageEvent;

namespace {

constexpr int recentItemLimit = 5;

QString now()
{
    return QDateTime::currentDateTime().toString("yyyy/MM/dd hh:mm:ss");
}

bool hasCollector()
{
    return KCoreApplication::services().usage != nullptr;
}

} // namespace

void KRelvaneStatistics::addRecentFile(const QString& name, qint64 size)
{
    addRecent(m_recentFiles, name, size);
}

void KRelvaneStatistics::addRecentImage(const QString& name, qint64 size)
{
    addRecent(m_recentImages, name, size);
}

void KRelvaneStatistics::addRecent(QList<RecentItem>& items, const QString& name, qint64 size)
{
    const RecentItem item{name, QString::number(size), now()};
    const std::lock_guard lock(m_recentMutex);
    if (items.size() >= recentItemLimit)
        items.removeFirst();
    items.append(item);
}

QString KRelvaneStatistics::describe(const QList<RecentItem>& items) const
{
    QStringList texts;
    const std::lock_guard lock(m_recentMutex);
    for (const RecentItem& item : items)
        texts.append(QString("%1-%2-%3").arg(item.name, item.size, item.time));
    return texts.join('|');
}

void KRelvaneStatistics::setWebLoadTime()
{
    m_webLoadTime = QDateTime::currentMSecsSinceEpoch();
}

void KRelvaneStatistics::setCefError(const QString& code, const QString& time)
{
    m_cefErrorCode = code;
    m_cefErrorTime = time;
}

void KRelvaneStatistics::applyRecvReport(QList<KMsg>* msgs)
{
    if (!msgs)
        return;
    for (KMsg& msg : *msgs) {
        if (m_recvReportMsgIds.remove(msg.msgId))
            msg.recvReport = true;
    }
}

void KRelvaneStatistics::resetNewDeviceState()
{
    m_newDevice = false;
    m_newDeviceReportPending = true;
}

void KRelvaneStatistics::reportNewDevice()
{
    if (m_newDevice && m_newDeviceReportPending.exchange(false))
        postUsageEvent("file_tranfer_newdevice", {{"result", "1"}});
}

void KRelvaneStatistics::reportCefError() const
{
    postUsageEvent(
        "file_tranfer_ceferror",
        {{"ceferrortime", m_cefErrorTime}, {"ceferrorcode", m_cefErrorCode}, {"ver", "1"}});
}

void KRelvaneStatistics::reportWebError() const
{
    const qint64 duration = QDateTime::currentMSecsSinceEpoch() - m_webLoadTime;
    postUsageEvent("file_tranfer_error", {{"operation", "3"},
                                          {"error", "2"},
                                          {"file", describe(m_recentFiles)},
                                          {"img", describe(m_recentImages)},
                                          {"errortime", now()},
                                          {"duration", QString::number(duration)},
                                          {"ceferrorcode", m_cefErrorCode},
                                          {"ceferrortime", m_cefErrorTime},
                                          {"ver", "2"}});
}

bool KRelvaneStatistics::reportDownSystem() const
{
    if (!m_panelShown || !hasCollector())
        return false;
    postUsageEvent("file_tranfer_downsystem", {{"ceferrortime", m_cefErrorTime},
                                               {"ceferrorcode", m_cefErrorCode},
                                               {"downsystemtime", now()},
                                               {"ver", "2"}});
    return true;
}

void KRelvaneStatistics::reportCloudSwitch()
{
    if (!hasCollector() || KUtils::isCloudReportTimeToday())
        return;
    postUsageEvent("file_tranfer_cloud",
                   {{"state", KUtils::getLocalFileUploadCloud() ? "on" : "off"}});
    KUtils::setCloudReportTime();
}

void KRelvaneStatistics::reportDesktopSend(int count) const
{
    postUsageEvent("file_tranfer_desktop", {{"sendnumber", QString::number(count)}});
}

void KRelvaneStatistics::reportErrorClick(const QString& pageType, const QString& buttonType) const
{
    postUsageEvent("file_tranfer_errorclick",
                   {{"pagetype", pageType}, {"btntype", buttonType}, {"ver", "1"}});
}

void KRelvaneStatistics::reportGetHistory(quint64 number1, quint64 number2) const
{
    postUsageEvent("file_tranfer_gethistory",
                   {{"number1", QString::number(number1)}, {"number2", QString::number(number2)}});
}

void KRelvaneStatistics::reportMultiChannelDevice(qint64 nearCount, qint64 nearReceivingCount,
                                                  qint64 networkCount) const
{
    postUsageEvent("file_tranfer_multichannel_device",
                   {{"wlan_device_num", QString::number(nearCount)},
                    {"wlan_device_recv_num", QString::number(nearReceivingCount)},
                    {"network_device_num", QString::number(networkCount)}});
}

void KRelvaneStatistics::reportTransferError(const QString& operation, const QString& error) const
{
    postUsageEvent("file_tranfer_error", {{"error", error}, {"operation", operation}});
}

void KRelvaneStatistics::reportNoticeClose(const QMap<QString, QString>& fields) const
{
    postUsageEvent("notice_system_close", fields);
}

void KRelvaneStatistics::reportNoticeClick(const QString& state, const QString& result) const
{
    postUsageEvent("notice_system_click", {{"state", state}, {"result", result}});
}

void KRelvaneStatistics::reportNoticeDisplay(const QString& source, quint64 displayPeriod) const
{
    reportNoticeClose({{"source", source}, {"displayperiod", QString::number(displayPeriod)}});
}

void KRelvaneStatistics::reportNoticePageShow(const QList<KMsg>& msgs) const
{
    const auto fromSendPanel = [](const KMsg& msg) {
        return msg.funcSource == FuncSource::SendToMyDevice;
    };
    QStringList sources;
    if (!std::ranges::all_of(msgs, fromSendPanel))
        sources.append("filetranfer");
    if (std::ranges::any_of(msgs, fromSendPanel))
        sources.append("sendtomydevice");
    postUsageEvent("notice_system_pageshow",
                   {{"num", QString::number(msgs.size())}, {"source", sources.join(',')}});
}

void KRelvaneStatistics::reportSendMyDeviceClick(const QString& source) const
{
    postUsageEvent("sendtomydevice_click", {{"source", source}});
}

void KRelvaneStatistics::reportRightClickSendResult(const QString& result) const
{
    postUsageEvent("rightclick_sendtoulvex_sendtomydevice", {{"send_result", result}});
}
