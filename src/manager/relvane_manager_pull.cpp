#include "manager/relvane_manager.h"

#include "messaging/pull_delegate.h"
#include "utils/log.h"

void KRelvaneMgr::onStorgeWorkerStarted()
{
    KUtils::logInfo("onStorgeWorkerStarted");
    releasePullDelegate();
    if (!isPullMsgEnabled())
        return;

    m_pullDelegate = std::make_shared<RelvanePullDelegate>();
    m_hasPullDelegate = true;
    connect(m_pullDelegate.get(), &RelvanePullDelegate::sigReceiveUnReadMsgs, this,
            &KRelvaneMgr::onRelvaneOfflineMsgReply);
    connect(m_pullDelegate.get(), &RelvanePullDelegate::sigRecieveHistoryMsgs, this,
            &KRelvaneMgr::onReceiveHistoryMsgs);
    connect(m_pullDelegate.get(), &RelvanePullDelegate::sigMaxSeqIdChange, this,
            &KRelvaneMgr::onUpdateCacheMaxSeqId);
    connect(m_pullDelegate.get(), &RelvanePullDelegate::sigSendConfirmed, this,
            [this](const KRelvane::Msg::KMsg& msg) {
                onRelvaneOnlineMsgReply(QString::number(msg.msgId), KRelvane::KSendResult::Success,
                                        0, msg.clientId, 0);
            });
    m_pullDelegate->start();
}

void KRelvaneMgr::onStorgeWorkerFinish()
{
    KUtils::logInfo("onStorgeWorkerFinish");
    releasePullDelegate();
}

void KRelvaneMgr::releasePullDelegate()
{
    m_hasPullDelegate = false;
    if (const auto delegate = std::exchange(m_pullDelegate, nullptr))
        delegate->stop();
}

void KRelvaneMgr::notifyPullDelegateNewMsg(const KRelvane::Msg::KMsg& msg)
{
    QMetaObject::invokeMethod(this, [this, msg] {
        bool handled = false;
        if (m_pullDelegate)
            m_pullDelegate->handleMsgNotice(msg, &handled);
        // The page has the message already, but not its place in the sequence, without which it
        // would take the next message for one after a gap.
        if (handled)
            showNews({msg});
    });
}

void KRelvaneMgr::queryOldMsgList(qint64 msgId, int count)
{
    // Until the store has started there is no pull delegate. The cloud's list of unread messages
    // would then fill the page, dated to the second and so out of order with the pulled ones.
    if (!m_pullDelegate && isPullMsgEnabled()
        && m_storage.postTask(KRelvane::StoreTask::GetSequenceRange, {}, this,
                              "onStoreReadyForHistory"))
        m_paging.queriesBeforeStore.append({msgId, count});
    else
        queryHistory(msgId, count);
}

void KRelvaneMgr::onStoreReadyForHistory(int /*taskId*/, const QVariantMap& /*result*/)
{
    // The worker has reported its start, which brings the pull delegate, before this answer.
    for (const auto& [msgId, count] : std::exchange(m_paging.queriesBeforeStore, {}))
        queryHistory(msgId, count);
}

void KRelvaneMgr::queryHistory(qint64 msgId, int count)
{
    if (m_pullDelegate)
        m_pullDelegate->requestMsgs(msgId, count);
    else
        queryMsgs(msgId, count);
}
