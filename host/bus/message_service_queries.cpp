#include "host/bus/device_directory.h"
#include "host/bus/message_service.h"
#include "records/message_replies.h"
#include "records/message_requests.h"
#include "records/pull.h"
#include "records/unread_sync.h"

#include <QTimer>

namespace Bus {

using namespace SoftBus::Protocol;
using namespace std::chrono_literals;

namespace {

/// The most messages that one reply holds.
constexpr int pageSize = 500;

/// Time for a client to store one page before it is told that there is more.
constexpr auto pageInterval = 500ms;

int pageFor(std::integral auto count)
{
    return int(std::clamp<decltype(count)>(count, 0, pageSize));
}

} // namespace

template<typename Info>
QList<Info> MessageService::describe(const MessageStream::Messages& messages) const
{
    const IdentifyInfo self = m_devices.self().identifyInfo;
    QList<Info> infos;
    for (const StoredMessage& message : messages) {
        Info info;
        static_cast<MsgInfo&>(info) = {.msgId = quint64(message.sequence),
                                       .from = message.from,
                                       .to = self,
                                       .body = message.body,
                                       .receiveTime = quint64(message.timeSecs()),
                                       .handleStatus =
                                           m_handled.contains(message.sequence) ? handledStatus : 0,
                                       .clientId = message.clientId};
        if constexpr (std::is_same_v<Info, SeqMsgInfo>) {
            info.seqId = message.sequence;
            info.milliRecTime = message.timeMs;
        }
        infos.append(info);
    }
    return infos;
}

void MessageService::onPull(const Request& request)
{
    const auto pull = request.read<PullRangeRequest>();
    if (!pull || pull->range.size() != 2)
        return request.fail(Failure::BadRequest);
    ensureJoined();

    const SequenceRange bounds = m_stream->bounds();
    const bool isOpenEnded = pull->range[1] < 0;
    const SequenceRange range =
        bounds.within({pull->range[0], isOpenEnded ? bounds.last : pull->range[1]});

    // A client that catches up takes the newest number of the reply to mean that it has all below.
    // So that reply skips nothing, whatever the limit, and what is left is announced afterwards.
    const bool catchesUp = isOpenEnded && pull->range[0] > 0;
    const auto messages =
        catchesUp ? m_stream->oldest(range, pageSize, inQueue(pull->action))
                  : m_stream->newest(range, pageFor(pull->limit), inQueue(pull->action));
    noteNewest(bounds.last);
    request.finish(PullSeqMsg{.msgs = describe<SeqMsgInfo>(messages),
                              .statusInfo = successStatus(),
                              .minSeqId = bounds.first}
                       .toQString());

    if (catchesUp && messages.size() == pageSize)
        QTimer::singleShot(pageInterval, this, &MessageService::announce);
    // Clients do not acknowledge what they have pulled.
    if (!messages.isEmpty())
        markHandled({messages.last().sequence, messages.first().sequence});
}

void MessageService::onSyncUnread(const Request& request)
{
    const auto sync = request.read<SyncUnreadRequest>();
    if (!sync)
        return;
    ensureJoined();
    finishWithUnread(
        request, sync->queue,
        m_stream->newest(below(sync->nextCur), pageFor(sync->count), inQueue(sync->queue)));
}

void MessageService::onQueryOffline(const Request& request)
{
    const auto query = request.read<QueryOfflineMsgRequest>();
    if (!query)
        return;
    ensureJoined();

    const int count = pageFor(query->count);
    MessageStream::Messages messages;
    for (const SequenceRange gap : m_handled.gapsIn(below(query->lastCur)))
        messages += m_stream->newest(gap, count - messages.size(), inQueue(query->action));
    finishWithUnread(request, query->action, messages);
}

void MessageService::onHandle(const Request& request)
{
    const auto report = request.read<HandleMsgRequest>();
    if (!report)
        return;
    ensureJoined();

    const auto one = qint64(report->cur);
    const auto other = report->lastCur == 0 ? one : qint64(report->lastCur);
    markHandled(SequenceRange{std::min(one, other), std::max(one, other)}.within({1, m_newest}));
    request.finish(AckProcess{.statusInfo = successStatus()}.toQString());
}

void MessageService::onRegisterOfflineNotice(const Request& request)
{
    const auto registration = request.read<ActionRequest>();
    if (!registration || registration->action != queueName)
        return request.fail(Failure::Unsupported);
    m_offlineListeners.append(request);
    if (m_stream)
        announceUnhandled();
}

MessageStream::Filter MessageService::inQueue(const QString& queue) const
{
    return [this, queue](const StoredMessage& message) {
        return message.body.action == queue && isForThisDevice(message);
    };
}

SequenceRange MessageService::below(quint64 cursor) const
{
    const SequenceRange bounds = m_stream->bounds();
    const bool isInside = cursor > 0 && cursor <= quint64(bounds.last);
    return isInside ? bounds.within({1, qint64(cursor) - 1}) : bounds;
}

void MessageService::finishWithUnread(const Request& request, const QString& queue,
                                      const MessageStream::Messages& messages) const
{
    // Nothing lies below 1, whereas the cursor 0 would begin at the top again.
    const qint64 nextCursor = messages.isEmpty() ? 1 : messages.last().sequence;
    request.finish(RecvUnread{.statusInfo = successStatus(),
                              .msgs = describe<MsgInfo>(messages),
                              .queue = queue,
                              .nextCur = quint64(nextCursor)}
                       .toQString());
}

} // namespace Bus
