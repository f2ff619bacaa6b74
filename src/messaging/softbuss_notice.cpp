#include "messaging/softbuss_notice.h"

#include "manager/relvane_manager.h"
#include "sdk/app/cloud_service.h"
#include "utils/host.h"
#include "utils/log.h"

using namespace KSoftBussRelvane::Protocol;

namespace {

const QLatin1String broadcastPrefix("act=broadcast&");

bool equalsIgnoringCase(const QString& text, const char* other)
{
    return text.compare(QLatin1String(other), Qt::CaseInsensitive) == 0;
}

} // namespace

KTransferSoftbussNotice::KTransferSoftbussNotice()
{
    m_thread.setObjectName("relvane-notice");
    moveToThread(&m_thread);
    m_thread.start();

    // Waited for, so that the very next broadcast is heard.
    QMetaObject::invokeMethod(this, &KTransferSoftbussNotice::onThreadStarted,
                              Qt::BlockingQueuedConnection);
}

KTransferSoftbussNotice::~KTransferSoftbussNotice()
{
    stopThread();
}

void KTransferSoftbussNotice::stopThread()
{
    m_thread.quit();
    m_thread.wait();
}

void KTransferSoftbussNotice::onThreadStarted()
{
    if (const KDrelEventObject* events = KUtils::cloudEventObject())
        connect(events, &KDrelEventObject::signal_broadcast, this,
                &KTransferSoftbussNotice::onNotifyBroadcast);
}

bool KTransferSoftbussNotice::onNotifyBroadcast(const QString& text)
{
    const KRelvaneMgr* manager = KRelvaneMgr::instance();
    if (!manager || !manager->getQvdFeatureSwitch())
        return false;

    const QString allItems = text.mid(broadcastPrefix.size());
    if (!text.startsWith(broadcastPrefix, Qt::CaseInsensitive) || allItems.isEmpty())
        return false;

    const QStringList items = allItems.split('&');
    for (const QString& item : items) {
        const int separator = item.indexOf('=');
        if (separator >= 0 && separator + 1 < item.size())
            handleBroadcastItem(item.left(separator), item.mid(separator + 1), allItems);
    }
    return true;
}

void KTransferSoftbussNotice::handleBroadcastItem(const QString& key, const QString& value,
                                                  const QString& allItems)
{
    if (equalsIgnoringCase(key, "relvaneMessageNotice")) {
        onRelvaneMessageNotice(value);
    } else if (equalsIgnoringCase(key, "relvaneOfflineMsgNotice")) {
        // Pulling fetches the same messages by their sequence numbers.
        const KRelvaneMgr* manager = KRelvaneMgr::instance();
        if (manager && !manager->hasPullDelegate() && !manager->isPullMsgEnabled())
            emit sigRelvaneOfflineMsgNotice(value);
    } else if (equalsIgnoringCase(key, "relvaneOfflineMsgReply")) {
        emit sigRelvaneOfflineMsgReply(value, false);
    } else if (equalsIgnoringCase(key, "relvaneOnlineMsgReply")) {
        emit sigRelvaneOnlineMsgReply(allItems);
    } else if (key == "relvaneDeviceInfoChange") {
        emit sigRelvaneDeviceInfoChange(value);
    } else if (key == "relvaneFileTaskInfoNotice") {
        emit sigNearFieldFileTaskNotice(value);
    }
}

bool KTransferSoftbussNotice::onRelvaneMessageNotice(const QString& value)
{
    // The notice carries the message, which stays out of the log.
    KUtils::logInfo(QString("arg size:%1").arg(value.toUtf8().size()));

    TransferMsgNotice notice;
    if (!notice.loadQString(value)) {
        KUtils::logInfo("read json error");
        return false;
    }
    if (!equalsIgnoringCase(notice.cmd, pushDialogCmd))
        return true;

    TransferData data;
    if (!data.loadQString(QString::fromUtf8(QByteArray::fromBase64(notice.data.toUtf8())))) {
        KUtils::logInfo("read data error");
        return false;
    }

    KRelvaneMgr* manager = KRelvaneMgr::instance();
    if (!manager)
        return false;

    // Near field was faster: the message is there, and only lacks what the cloud has given it.
    // Only a file goes by near field; a text is not worth waiting for the store, which may be busy.
    KRelvane::Msg::KMsg stored;
    if (KMsgType(data.type) != KMsgType::Text
        && manager->syncQueryMsgByMultiClientId(static_cast<qint64>(notice.clientId), &stored)) {
        stored.senderDeviceName = notice.fromDeviceName;
        stored.serverId = static_cast<qint64>(notice.serverMsgId);
        stored.sequenceId = notice.seqId;
        stored.view = notice.view;
        manager->notifyPullDelegateNewMsg(stored);
        return true;
    }

    QString msgId;
    KRelvane::KMsgExtInfo extInfo;
    if (data.nfid != 0)
        manager->syncFindMsgByOwnerId(QString::number(data.nfid), &msgId, nullptr, nullptr,
                                      &extInfo);
    emit sigRelvaneMessageNotice(notice.clientId, notice, data, msgId, extInfo);
    return true;
}
