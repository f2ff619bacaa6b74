#include "manager/relvane_manager.h"
#include "ui/main_panel/panel_widget.h"
#include "ui/page_events.h"

#include <QDateTime>

#include <ranges>

using namespace KRelvane;
using Msg::KMsg;

namespace {
constexpr char noticeSource[] = "messagenotice";
}

void KRelvaneMgr::eventRecvMsg(KMsg& msg, const QString& source, bool show)
{
    ensurePanel(source, show);
    if (!loadedPanel()) {
        m_statistics.addRecvReportMsgId(msg.msgId);
        return;
    }
    m_panel->eventRecvMsg(msg);
    if (show)
        m_panel->showPanel(false, source);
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
    ensurePanel(noticeSource, false);
    return showNews({msg});
}

/// The list has the newest message first. True when the user is looking at the page.
bool KRelvaneMgr::showNews(QList<KMsg> msgs)
{
    if (!loadedPanel())
        return false;
    for (auto& msg : std::views::reverse(msgs))
        m_panel->eventRecvMsg(msg);
    return isPanelActive();
}

void KRelvaneMgr::raisePanelForNotice()
{
    ensurePanel(noticeSource, true);
    if (loadedPanel())
        m_panel->showPanel(true, noticeSource);
}

void KRelvaneMgr::insertPhonePositionMsg()
{
    insertHint(KMsgType::PhonePositionHint);
}

void KRelvaneMgr::insertHint(KMsgType type)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    KMsg hint{.time = now / 1000, .type = type, .msgId = m_clientIdGenerator.makeClientId(now)};
    insertMsg(hint);
    if (m_panel)
        m_panel->eventRecvMsg(hint);
}

void KRelvaneMgr::onReceiveHistoryMsgs(QList<KMsg> msgs)
{
    if (!m_panel)
        return;
    m_statistics.applyRecvReport(&msgs);
    m_panel->eventQueryMsg(msgs);
}

void KRelvaneMgr::onRelvaneOnlineMsgReply(const QString& msgId, KSendResult result, int error,
                                          quint64 clientId, int errorType)
{
    // Not only to a page that has reported itself loaded: one that is still loading may have read
    // the message as unsent already, as a pull confirms it.
    if (m_panel)
        m_panel->eventSendMsgResult(msgId, result, PageEvent::shownError(error, errorType));
    handleSendOnlineMsgResult(msgId, result, error, clientId, errorType);
}
