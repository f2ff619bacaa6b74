#pragma once

#include "host/bus/nats/handles.h"
#include "host/bus/sequence_set.h"
#include "records/bus_message.h"

#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace Bus {

class Connection;

namespace Nats {
class Session;
}

/// A message as the stream stores it.
struct Envelope : JsonRecord<Envelope>
{
    quint64 clientId = 0;
    SoftBus::Protocol::IdentifyInfo from;
    SoftBus::Protocol::MsgBody body;
    QStringList targets; ///< Device ids; none means all.

    static void describe(auto& fields, auto& self)
    {
        fields.required("client_id", self.clientId);
        fields.required("from", self.from);
        fields.required("body", self.body);
        fields.optional("targets", self.targets);
    }
};

/// A message with the number and the time that the server gave it.
struct StoredMessage : Envelope
{
    qint64 sequence = 0;
    qint64 timeMs = 0;

    qint64 timeSecs() const { return timeMs / 1000; }
};

/// The stream that numbers and keeps a user's messages, as one session sees it.
///
/// Its calls block and throw a Nats::Error. What is in the stream but is no message is skipped.
class MessageStream
{
public:
    using Messages = QList<StoredMessage>;
    using Filter = std::function<bool(const StoredMessage&)>;

    /// `onStored` learns the number of every new message, on a thread of libnats.
    MessageStream(std::shared_ptr<Nats::Session> session, const Connection& connection,
                  std::function<void(qint64 sequence)> onStored);

    /// The message's number. One that is repeated within a day under its client id is stored once,
    /// and keeps its number.
    qint64 append(const Envelope& message);

    /// Uses up the numbers up to this one.
    void skipTo(qint64 sequence);

    SequenceRange bounds() const;
    std::optional<StoredMessage> get(qint64 sequence) const;

    /// The `count` lowest or highest wanted messages of a range, which must lie within the bounds.
    /// Both lists have the newest first.
    Messages oldest(SequenceRange range, int count, const Filter& wanted) const;
    Messages newest(SequenceRange range, int count, const Filter& wanted) const;

private:
    /// Visits the messages in order until the visitor answers false.
    void scan(SequenceRange range, const Filter& visit) const;
    void scanByConsumer(SequenceRange range, const Filter& visit) const;

    const std::shared_ptr<Nats::Session> m_session;
    const QByteArray m_name;
    const QByteArray m_subject;
    Nats::SessionSubscription m_subscription;
    std::chrono::steady_clock::time_point m_lastAppend;
};

} // namespace Bus
