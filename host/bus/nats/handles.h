#pragma once

#include <QByteArray>
#include <QString>

#include <nats/nats.h>

#include <memory>
#include <stdexcept>

/// Ownership and error handling for libnats.
namespace Bus::Nats {

template<auto destroy>
struct Deleter
{
    void operator()(auto* object) const { destroy(object); }
};

template<typename Object, auto destroy>
using Handle = std::unique_ptr<Object, Deleter<destroy>>;

using Bucket = Handle<kvStore, kvStore_Destroy>;
using Entry = Handle<kvEntry, kvEntry_Destroy>;
using Message = Handle<natsMsg, natsMsg_Destroy>;
using PublishAck = Handle<jsPubAck, jsPubAck_Destroy>;
using StreamInfo = Handle<jsStreamInfo, jsStreamInfo_Destroy>;
using Subscription = Handle<natsSubscription, natsSubscription_Destroy>;

/// Lets a libnats call fill a handle: `js_GetMsg(out(message), ...)`.
template<typename Owner>
class Out
{
public:
    explicit Out(Owner& owner)
        : m_owner(owner)
    {
    }
    ~Out() { m_owner.reset(m_raw); }
    Q_DISABLE_COPY_MOVE(Out)

    operator typename Owner::pointer *() { return &m_raw; }

private:
    Owner& m_owner;
    typename Owner::pointer m_raw = nullptr;
};

template<typename Owner>
Out<Owner> out(Owner& owner)
{
    return Out<Owner>(owner);
}

class Session;

/// A subscription of a session, which it gives back to that session when it goes. It must go
/// before its session does.
///
/// libnats 3.4 lets its reading thread use a subscription without holding a reference to it, so
/// the memory of one may be freed only when no message for it can be on its way: after a round
/// trip to the server that follows its end, or once the connection has closed. The session sees to
/// that, which no other path can bypass.
class SessionSubscription
{
public:
    SessionSubscription() = default;
    SessionSubscription(Session& session, Subscription subscription);
    SessionSubscription(SessionSubscription&& other) noexcept;
    SessionSubscription& operator=(SessionSubscription&& other) noexcept;
    ~SessionSubscription();

    natsSubscription* get() const { return m_subscription.get(); }

private:
    Session* m_session = nullptr;
    Subscription m_subscription;
};

/// A libnats call failed.
class Error : public std::runtime_error
{
public:
    /// Construct it on the thread of the failed call, where libnats keeps the details.
    Error(natsStatus status, const char* attempt);

    natsStatus status() const { return m_status; }

protected:
    Error(natsStatus status, const std::string& what);

private:
    natsStatus m_status;
};

/// The token was kept back from a plain connection to this machine, as what listens there
/// belongs to another user.
class ForeignListener : public Error
{
public:
    explicit ForeignListener(const QString& address);
};

/// Throws an Error unless the status is NATS_OK. `attempt` reads like "storing a message".
void check(natsStatus status, const char* attempt);

/// A copy of the message's data.
QByteArray payload(const natsMsg* message);

/// Empty when the message has no such header.
QByteArray header(natsMsg* message, const char* name);

/// Any text as one token of a subject, a stream name or a bucket key.
QByteArray token(const QString& text);

} // namespace Bus::Nats
