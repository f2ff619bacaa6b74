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
    });
}

void KRelvaneMgr::queryOldMsgList(qint64 msgId, int count)
{
    if (m_pullDelegate)
        m_pullDelegate->requestMsgs(msgId, count);
    else
        queryMsgs(msgId, count);
}
