#include "host/bus/message_stream.h"

#include "host/bus/connection.h"
#include "host/bus/nats/session.h"

#include <thread>

namespace Bus {

namespace {

/// Up to this many messages, fetching them one by one is quicker than setting up a consumer.
constexpr qint64 shortRange = 8;
constexpr int64_t readTimeoutMs = 10000;
constexpr int64_t nanosecondsPerMs = 1000000;
/// For that long a message that is sent again under its client id is stored once. The receivers
/// know a later copy by that id too.
constexpr int64_t duplicateWindowNs = int64_t(24) * 60 * 60 * 1000 * nanosecondsPerMs;

std::optional<StoredMessage> decode(const natsMsg* raw, quint64 sequence, int64_t timeNs)
{
    StoredMessage message;
    if (!message.load(Nats::payload(raw).toStdString()))
        return std::nullopt;
    message.sequence = qint64(sequence);
    message.timeMs = timeNs / nanosecondsPerMs;
    return message;
}

} // namespace

MessageStream::MessageStream(std::shared_ptr<Nats::Session> session, const Connection& connection,
                             std::function<void(qint64)> onStored)
    : m_session(std::move(session))
    , m_name(connection.storeName("messages"))
    , m_subject(connection.subject("messages"))
{
    // The server repeats each stored message on a plain subject. Unlike a consumer, that leaves
    // nothing behind on the server when a device goes away.
    const QByteArray echoSubject = connection.subject("stored");
    jsRePublish echo{.Source = m_subject.constData(), .Destination = echoSubject.constData()};
    const char* subject = m_subject.constData();

    jsStreamConfig config;
    jsStreamConfig_Init(&config);
    config.Name = m_name.constData();
    config.Subjects = &subject;
    config.SubjectsLen = 1;
    config.RePublish = &echo;
    config.Duplicates = duplicateWindowNs;
    m_session->ensureStream(config);

    m_subscription =
        m_session->subscribe(echoSubject, [onStored = std::move(onStored)](natsMsg* message) {
            if (natsMsg_GetDataLength(message) > 0)
                onStored(Nats::header(message, "Nats-Sequence").toLongLong());
        });
}

qint64 MessageStream::append(const Envelope& message)
{
    const std::string text = message.toJsonString();
    const QByteArray id = QByteArray::number(message.clientId);
    jsPubOptions options;
    jsPubOptions_Init(&options);
    options.MsgId = id.constData();

    // Receivers order their lists by the millisecond in which the server stored each message.
    std::this_thread::sleep_until(m_lastAppend + std::chrono::milliseconds(1));
    Nats::PublishAck ack;
    Nats::check(js_Publish(Nats::out(ack), m_session->jetStream(), m_subject.constData(),
                           text.data(), int(text.size()), &options, nullptr),
                "storing a message");
    m_lastAppend = std::chrono::steady_clock::now();
    return qint64(ack->Sequence);
}

void MessageStream::skipTo(qint64 sequence)
{
    const qint64 missing = sequence - bounds().last;
    for (qint64 sent = 0; sent < missing; ++sent) {
        Nats::check(
            js_PublishAsync(m_session->jetStream(), m_subject.constData(), nullptr, 0, nullptr),
            "skipping sequence numbers");
    }
    jsPubOptions options;
    jsPubOptions_Init(&options);
    options.MaxWait = readTimeoutMs;
    Nats::check(js_PublishAsyncComplete(m_session->jetStream(), &options),
                "skipping sequence numbers");
}

SequenceRange MessageStream::bounds() const
{
    Nats::StreamInfo info;
    Nats::check(js_GetStreamInfo(Nats::out(info), m_session->jetStream(), m_name.constData(),
                                 nullptr, nullptr),
                "asking for the newest message");
    return {std::max<qint64>(qint64(info->State.FirstSeq), 1), qint64(info->State.LastSeq)};
}

std::optional<StoredMessage> MessageStream::get(qint64 sequence) const
{
    Nats::Message raw;
    const natsStatus status = js_GetMsg(Nats::out(raw), m_session->jetStream(), m_name.constData(),
                                        sequence, nullptr, nullptr);
    if (status == NATS_NOT_FOUND)
        return std::nullopt;
    Nats::check(status, "reading a message");
    return decode(raw.get(), sequence, natsMsg_GetTime(raw.get()));
}

MessageStream::Messages MessageStream::oldest(SequenceRange range, int count,
                                              const Filter& wanted) const
{
    Messages found;
    scan(range, [&](const StoredMessage& message) {
        if (wanted(message))
            found.prepend(message);
        return found.size() < count;
    });
    return found;
}

MessageStream::Messages MessageStream::newest(SequenceRange range, int count,
                                              const Filter& wanted) const
{
    // A stream is read forwards only, so the search goes back in windows that grow.
    Messages found;
    for (qint64 size = count; found.size() < count && !range.isEmpty(); size *= 2) {
        const SequenceRange window = range.within({range.last - size + 1, range.last});
        found += oldest(window, std::numeric_limits<int>::max(), wanted);
        range.last = window.first - 1;
    }
    return found.mid(0, count);
}

void MessageStream::scan(SequenceRange range, const Filter& visit) const
{
    if (range.size() > shortRange)
        return scanByConsumer(range, visit);
    for (qint64 sequence = range.first; sequence <= range.last; ++sequence) {
        if (const auto message = get(sequence); message && !visit(*message))
            return;
    }
}

void MessageStream::scanByConsumer(SequenceRange range, const Filter& visit) const
{
    constexpr char attempt[] = "reading messages";
    jsSubOptions options;
    jsSubOptions_Init(&options);
    options.Stream = m_name.constData();
    options.Ordered = true;
    options.Config.DeliverPolicy = js_DeliverByStartSequence;
    options.Config.OptStartSeq = range.first;
    Nats::Subscription subscription;
    Nats::check(js_SubscribeSync(Nats::out(subscription), m_session->jetStream(),
                                 m_subject.constData(), nullptr, &options, nullptr),
                attempt);
    // The scan may end while messages still come; the session frees the consumer when none can.
    const Nats::SessionSubscription consumer(*m_session, std::move(subscription));

    for (bool more = true; more;) {
        Nats::Message raw;
        Nats::Handle<jsMsgMetaData, jsMsgMetaData_Destroy> meta;
        Nats::check(natsSubscription_NextMsg(Nats::out(raw), consumer.get(), readTimeoutMs),
                    attempt);
        Nats::check(natsMsg_GetMetaData(Nats::out(meta), raw.get()), attempt);
        const auto sequence = qint64(meta->Sequence.Stream);
        if (sequence > range.last)
            return;
        const auto message = decode(raw.get(), sequence, meta->Timestamp);
        more = (!message || visit(*message)) && sequence < range.last && meta->NumPending > 0;
    }
}

} // namespace Bus
