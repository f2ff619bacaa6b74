#include "manager/relvane_manager.h"
#include "messaging/softbuss_notice.h"
#include "records/unread_sync.h"
#include "softbus/communicator_proxy.h"
#include "softbus/reply_to.h"
#include "utils/host.h"
#include "utils/log.h"
#include "utils/names.h"

using namespace SoftBus;
using Protocol::RecvUnread;

namespace {

QString summaryOf(const RecvUnread& reply)
{
    QString text = QString("recvNextCur:%1 msgsCount:%2").arg(reply.nextCur).arg(reply.msgs.size());
    if (!reply.msgs.isEmpty())
        text += QString(" firstId:%1 lastId:%2")
                    .arg(reply.msgs.first().msgId)
                    .arg(reply.msgs.last().msgId);
    return text;
}

} // namespace

void KTransferSoftbussNotice::syncUnread(quint32 count, quint64 nextCur, quint64 lastCur)
{
    const QString cursors = QString("syncNextCur:%1 syncLastCur:%2").arg(nextCur).arg(lastCur);
    const auto onReply = [this, cursors,
                          userId = KUtils::getUserId()](int, const CommunicationContent& content) {
        // One user's messages must not end up in the list of the next.
        if (userId != KUtils::getUserId())
            return CobLifeState::Dead;

        RecvUnread reply;
        if (reply.loadQString(content.body)) {
            KUtils::logInfo(QString("recvUnread success %1 %2").arg(cursors, summaryOf(reply)));
            if (KRelvaneStatistics* statistics = KRelvaneMgr::statistics())
                statistics->reportNewDevice();
        } else {
            KUtils::logInfo(QString("recvUnread loadQString error %1 body size:%2")
                                .arg(cursors, QString::number(content.body.toUtf8().size())));
        }
        emit sigSyncUnreadMsgReply(reply);
        return CobLifeState::Dead;
    };
    const auto callback = replyTo(this, onReply);

    const Protocol::SyncUnreadRequest body{
        .nextCur = nextCur, .lastCur = lastCur, .count = count, .queue = KUtils::softbusQueueName};
    const CommunicationContent request{.operation = Operations::SyncUnread,
                                       .body = body.toQString()};

    // The page waits for this answer before it gets even the messages that are stored.
    if (KCommunicatorProxy::instance().send(request, callback) == Error::NotIssued)
        callback(Error::NotIssued, CommunicationContent());
}
