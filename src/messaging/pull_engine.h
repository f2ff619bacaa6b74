#pragma once

#include "records/identity.h"
#include "records/message_replies.h"

#include <QObject>

#include <functional>

namespace SoftBusPull {

/// What the pull engine needs of its owner.
class PullDelegate
{
public:
    /// The sequence number up to which the newest messages are stored; 0 for none.
    virtual qint64 localMaxSeqId() const = 0;
    /// Gets the reply to a request that was made without a callback.
    virtual void onPullResult(bool ok, const SoftBus::Protocol::PullSeqMsg& reply, bool latest) = 0;

protected:
    ~PullDelegate() = default;
};

using PullCallback = std::function<void(bool ok, qint64 min, qint64 max,
                                        const SoftBus::Protocol::PullSeqMsg& reply)>;

/// Fetches the user's messages from the cloud by sequence number, newest first. Lives on the GUI
/// thread. It never retries, and a request's outcome never comes from inside the request.
class KPullMsgManager : public QObject
{
    Q_OBJECT

public:
    /// `limit` is the most messages that a pull of the newest ones asks for.
    KPullMsgManager(PullDelegate& delegate, QString action,
                    SoftBus::Protocol::IdentifyInfo identity, quint32 limit);

    /// Pulls the newest messages, unless already started or the cloud has nothing new.
    /// `serverMaxSeqId` may be noSeqId.
    void start(qint64 serverMaxSeqId);
    void stop() { m_started = false; }
    bool isStarted() const { return m_started; }

    /// Pulls the messages above the local maximum.
    void pullLatest(const PullCallback& callback);
    /// Both ends are included; `max` may be noSeqId.
    void requestRange(qint64 min, qint64 max, const PullCallback& callback);

private:
    struct Request
    {
        qint64 min = 0;
        qint64 max = 0;
        quint32 limit = 0;
        bool latest = false;
        PullCallback callback;
    };

    Request latestRequest(const PullCallback& callback) const;
    void innerRequestRange(const Request& request);
    void requestRangeCallBack(const Request& request, bool success, const QString& body);

    PullDelegate& m_delegate;
    bool m_started = false;
    const QString m_action;
    const SoftBus::Protocol::IdentifyInfo m_identity;
    const quint32 m_limit;
};

} // namespace SoftBusPull
