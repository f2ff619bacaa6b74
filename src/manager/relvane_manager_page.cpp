#include "manager/relvane_manager.h"
#include "records/enums.h"

#include <QDateTime>

// PENDING(messaging): the calls into the main panel; I wire them as soon as it has landed.

using namespace KRelvane;
using Msg::KMsg;

namespace {
constexpr char noticeSource[] = "messagenotice";
}

bool KRelvaneMgr::isPageLoaded() const
{
    return false;
}

void KRelvaneMgr::eventRecvMsg(KMsg& msg, const QString& source, bool show)
{
    Q_UNUSED(source)
    if (!isPageLoaded()) {
        m_statistics.addRecvReportMsgId(msg.msgId);
        return;
    }
    {
    }
    if (show) {
    }
}

void KRelvaneMgr::onNearFieldMessageNotice(KMsg msg)
{
    // Where there are toasts, the transfer raises one when it has finished.
    eventRecvMsg(msg, noticeSource, !isFeatureEntryAvailable());
}

void KRelvaneMgr::pushSendMyDeviceMsg(KMsg msg)
{
    eventRecvMsg(msg, "sendMyDeviceList", false);
}

/// True when the user is looking at the page.
bool KRelvaneMgr::showAnnouncedMsg(const KMsg& msg)
{
    Q_UNUSED(noticeSource)
    return showNews({msg});
}

/// The list has the newest message first. True when the user is looking at the page.
bool KRelvaneMgr::showNews(QList<KMsg> msgs)
{
    if (!isPageLoaded())
        return false;
    for (auto msg = msgs.rbegin(); msg != msgs.rend(); ++msg) {
    }
    return false;
}

void KRelvaneMgr::raisePanelForNotice()
{
    Q_UNUSED(noticeSource)
    if (isPageLoaded()) {
    }
}

void KRelvaneMgr::insertPhonePositionMsg()
{
    insertHint(KMsgType::PhonePositionHint);
}

void KRelvaneMgr::insertHint(KMsgType type)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    KMsg hint{.time = now, .type = type, .msgId = m_clientIdGenerator.makeClientId(now)};
    insertMsg(hint);
    if (isPanelCreated()) {
    }
}

void KRelvaneMgr::onReceiveHistoryMsgs(QList<KMsg> msgs)
{
    if (!isPanelCreated())
        return;
    m_statistics.applyRecvReport(&msgs);
    {
    }
}

void KRelvaneMgr::onRelvaneOnlineMsgReply(const QString& msgId, KSendResult result, int error,
                                          quint64 clientId, int errorType)
{
    if (isPageLoaded()) {
    }
    handleSendOnlineMsgResult(msgId, result, error, clientId, errorType);
}
