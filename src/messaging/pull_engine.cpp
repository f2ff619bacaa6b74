#include "messaging/pull_engine.h"

#include "records/pull.h"
#include "softbus/communicator_proxy.h"
#include "softbus/reply_to.h"
#include "utils/log.h"
#include "utils/names.h"

namespace SoftBusPull {

using namespace SoftBus::Protocol;

namespace {

void log(const char* operation, const QString& text)
{
    KUtils::logInfo(text, QString("SoftBusPull::KPullMsgManager::") + operation);
}

} // namespace

KPullMsgManager::KPullMsgManager(PullDelegate& delegate, QString action, IdentifyInfo identity,
                                 quint32 limit)
    : m_delegate(delegate)
    , m_action(std::move(action))
    , m_identity(std::move(identity))
    , m_limit(limit)
{
}

void KPullMsgManager::start(qint64 serverMaxSeqId)
{
    if (m_started) {
        log(__func__, "is starting");
        return;
    }
    log(__func__, "start first pull msg");
    m_started = true;

    Request request = latestRequest({});
    if (serverMaxSeqId != noSeqId) {
        const qint64 local = m_delegate.localMaxSeqId();
        if (serverMaxSeqId <= local)
            return;
        if (const qint64 missing = serverMaxSeqId - local; missing < m_limit)
            request.limit = static_cast<quint32>(missing) + 1;
    }
    innerRequestRange(request);
}

void KPullMsgManager::pullLatest(const PullCallback& callback)
{
    innerRequestRange(latestRequest(callback));
}

void KPullMsgManager::requestRange(qint64 min, qint64 max, const PullCallback& callback)
{
    const qint64 size = max == noSeqId ? 0 : max - min + 1;
    const auto limit = static_cast<quint32>(std::max<qint64>(size, KUtils::getPullRangeSize()));
    log(__func__, QString("request min = %1, max = %2, limit=%3").arg(min).arg(max).arg(limit));
    innerRequestRange({.min = min, .max = max, .limit = limit, .callback = callback});
}

KPullMsgManager::Request KPullMsgManager::latestRequest(const PullCallback& callback) const
{
    const qint64 local = m_delegate.localMaxSeqId();
    return {.min = local < 1 ? 0 : local + 1,
            .max = noSeqId,
            .limit = m_limit,
            .latest = true,
            .callback = callback};
}

void KPullMsgManager::innerRequestRange(const Request& request)
{
    log(__func__, QString("request min=%1, max=%2, limitCount=%3")
                      .arg(request.min)
                      .arg(request.max)
                      .arg(request.limit));
    const qint64 local = m_delegate.localMaxSeqId();
    const PullRangeRequest body{.identifyInfo = m_identity,
                                .range = {request.min, request.max},
                                .action = m_action,
                                .limit = request.limit,
                                .localMaxSeqId = local > 0 ? local : noSeqId};

    const auto onReply = [this, request](int code, const CommunicationContent& reply) {
        requestRangeCallBack(request, code == SoftBus::Error::Success, reply.body);
        return CobLifeState::Dead;
    };
    const ContentCallback callback = SoftBus::replyTo(this, onReply, SoftBus::Delivery::Queued);
    const int code = KCommunicatorProxy::instance().send(
        {.operation = Operations::PullRange, .body = body.toQString()}, callback);
    // No reply will come, and a page of history would wait for it for ever.
    if (code != SoftBus::Error::Success)
        callback(code, {});
}

void KPullMsgManager::requestRangeCallBack(const Request& request, bool success,
                                           const QString& body)
{
    log(__func__, QString("request callback min = %1, max = %2, success = %3")
                      .arg(request.min)
                      .arg(request.max)
                      .arg(success));
    // A reply that the cloud marks as failed lists nothing that can be relied on, not even that
    // there is nothing.
    PullSeqMsg reply;
    const bool ok = success && reply.loadQString(body) && reply.statusInfo.isSuccess();
    if (!ok)
        reply = {};
    if (request.callback)
        request.callback(ok, request.min, request.max, reply);
    else
        m_delegate.onPullResult(ok, reply, request.latest);
}

} // namespace SoftBusPull
