#pragma once

#include "records/msg.h"
#include "sdk/os/system_message.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <atomic>
#include <mutex>

/// Remembers a few facts about the feature's use and sends its usage events. A member of the
/// manager; for the GUI thread, except where a group says otherwise.
class KRelvaneStatistics
{
public:
    void setWebLoadTime();
    void setCefError(const QString& code, const QString& time);
    void setPanelShown(bool shown) { m_panelShown = shown; }

    /// Remembers a message that arrived while the page could not show it.
    void addRecvReportMsgId(qint64 msgId) { m_recvReportMsgIds.insert(msgId); }
    /// Flags, once, the listed messages that were remembered so.
    void applyRecvReport(QList<KRelvane::Msg::KMsg>* msgs);

    void reportCefError() const;
    void reportWebError() const;
    /// Only once the panel was shown; returns whether the event was sent.
    bool reportDownSystem() const;
    /// At most once a calendar day.
    static void reportCloudSwitch();
    /// Only while there is a pull delegate.
    void reportSoftbussStatus(const QString& status) const;
    /// Only while there is a main panel.
    void reportPowerEvent(zvort::os::SystemMessage message) const;

    // From any thread.
    void addRecentFile(const QString& name, qint64 size);
    void addRecentImage(const QString& name, qint64 size);
    void setNewDevice(bool isNew) { m_newDevice = isNew; }
    void resetNewDeviceState();
    /// Only on a new device, and once until the state is reset.
    void reportNewDevice();

    void reportDesktopSend(int count) const;
    void reportErrorClick(const QString& pageType, const QString& buttonType) const;
    void reportGetHistory(quint64 number1, quint64 number2) const;
    void reportMultiChannelDevice(qint64 nearCount, qint64 nearReceivingCount,
                                  qint64 networkCount) const;
    void reportTransferError(const QString& operation, const QString& error) const;
    void reportNoticeClose(const QMap<QString, QString>& fields) const;
    void reportNoticeClick(const QString& state, const QString& result) const;
    void reportNoticeDisplay(const QString& source, quint64 displayPeriod) const;
    void reportNoticePageShow(const QList<KRelvane::Msg::KMsg>& msgs) const;
    void reportSendMyDeviceClick(const QString& source) const;
    void reportRightClickSendResult(const QString& result) const;

private:
    struct RecentItem
    {
        QString name;
        QString size;
        QString time;
    };

    void addRecent(QList<RecentItem>& items, const QString& name, qint64 size);
    QString describe(const QList<RecentItem>& items) const;

    mutable std::mutex m_recentMutex;
    QList<RecentItem> m_recentFiles;
    QList<RecentItem> m_recentImages;
    qint64 m_webLoadTime = 0;
    QString m_cefErrorCode;
    QString m_cefErrorTime;
    bool m_panelShown = false;
    QSet<qint64> m_recvReportMsgIds;
    std::atomic<bool> m_newDevice = false;
    std::atomic<bool> m_newDeviceReportPending = true;
};
