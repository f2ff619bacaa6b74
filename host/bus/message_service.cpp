#include "host/bus/message_service.h"

#include "host/bus/connection.h"
#include "host/bus/device_directory.h"
#include "host/bus/dispatcher.h"
#include "host/bus/log.h"
#include "host/bus/nats/session.h"
#include "records/message_replies.h"
#include "records/message_requests.h"
#include "records/operations.h"
#include "records/pull.h"

#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>

namespace Bus {

using namespace SoftBus::Protocol;

namespace {

constexpr char newestFile[] = "newest-sequence";
constexpr std::chrono::milliseconds pauseThatEndsARun{250};

qint64 readNewest(const QDir& stateDir)
{
    QFile file(stateDir.filePath(newestFile));
    return file.open(QFile::ReadOnly) ? file.readAll().toLongLong() : 0;
}

/// The number only grows, so writing it over the old one leaves no moment without one.
void writeNewest(const QDir& stateDir, qint64 sequence)
{
    QFile file(stateDir.filePath(newestFile));
    if (stateDir.mkpath(".") && file.open(QFile::ReadWrite))
        file.write(QByteArray::number(sequence));
}

} // namespace

MessageService::MessageService(const Settings& settings, Dispatcher& dispatcher,
                               Connection& connection, const DeviceDirectory& devices)
    : ServerService(connection)
    , m_settings(settings)
    , m_dispatcher(dispatcher)
    , m_devices(devices)
    , m_runOfSends(this)
{
    m_runOfSends.setSingleShot(true);
    connect(&m_runOfSends, &QTimer::timeout, this, [this] {
        if (m_isAnnouncementDue)
            announce();
    });

    dispatcher.route(Operations::SendMsg, this, &MessageService::onSend);
    dispatcher.route(Operations::PullRange, this, &MessageService::onPull);
    dispatcher.route(Operations::SyncUnread, this, &MessageService::onSyncUnread);
    dispatcher.route(Operations::QueryOfflineMsg, this, &MessageService::onQueryOffline);
    dispatcher.route(Operations::HandleMsg, this, &MessageService::onHandle);
    dispatcher.route(Operations::RegisterOfflineMsgNotice, this,
                     &MessageService::onRegisterOfflineNotice);
}

MessageService::~MessageService() = default;

void MessageService::publish(const Request& request, const MsgBody& body, quint64 clientId)
{
    const Envelope message{.clientId = clientId != 0 ? clientId : newClientId(), .body = body};
    QMetaObject::invokeMethod(
        this, [this, request, message] { send(request, message); }, Qt::QueuedConnection);
}

quint64 MessageService::newClientId()
{
    return QRandomGenerator::system()->generate64() % (Internal::clientIdLimit - 1) + 1;
}

void MessageService::join(const std::shared_ptr<Nats::Session>& session)
{
    m_stream = std::make_unique<MessageStream>(
        session, connection(), [this, poster = zvort::Poster(this)](qint64 sequence) {
            poster.post([this, sequence] { attempt([&] { onStored(sequence); }); });
        });
    m_handledBucket = session->bucket(connection().storeName("handled"));
    m_handled = SequenceSet::fromText(
        Nats::get(m_handledBucket, Nats::token(m_settings.deviceId)).value_or(QByteArray()));

    // A client ignores numbers that it has passed, so a server that is new to this device, or has
    // lost its store, must go on above them.
    m_newest = std::max(m_newest, readNewest(m_settings.stateDir));
    const qint64 last = m_stream->bounds().last;
    if (last < m_newest) {
        logWarning(QString("the server's numbers end at %1; going on from %2")
                       .arg(QString::number(last), QString::number(m_newest)));
        m_stream->skipTo(m_newest);
        markHandled({last + 1, m_newest});
    }
    noteNewest(last);
}

void MessageService::onJoined()
{
    announce();
    announceUnhandled();
}

void MessageService::leave()
{
    m_stream.reset();
    m_handledBucket.reset();
    announce();
}

void MessageService::onSend(const Request& request)
{
    const auto sending = request.read<SendMsgRequest>();
    if (!sending)
        return;
    if (!sending->filePath.isEmpty())
        return request.fail(Failure::Unsupported);

    // A client that may send the message again names its id, and the stream keeps it once.
    const qint64 named = request.content().taskId;
    const bool isNamed = named > 0 && quint64(named) < Internal::clientIdLimit;
    Envelope message{.clientId = isNamed ? quint64(named) : newClientId(), .body = sending->body};
    for (const DeviceInfo& target : sending->targets)
        message.targets.append(target.identifyInfo.deviceId);
    send(request, message);
}

void MessageService::send(const Request& request, Envelope message)
{
    // A failure names the client id too: if only the server's answer was lost, the sender will
    // know the message for its own when it comes back in a pull.
    AckMsg ack{.clientId = message.clientId};
    qint64 sequence = 0;
    try {
        ensureJoined();
        message.from = m_devices.self().identifyInfo;
        sequence = m_stream->append(message);
    } catch (const Nats::Error& error) {
        ack.statusInfo = {.code = static_cast<int>(failureOf(error)), .msg = error.what()};
        return request.finish(ack.toQString());
    }
    ack.statusInfo = successStatus();
    ack.receiveTime = quint32(QDateTime::currentSecsSinceEpoch());
    ack.msgId = sequence;
    request.finish(ack.toQString());

    // Only now may the sender hear of its message: it has to know the client id first.
    noteNewest(sequence);
    announceSent();
    attempt([&] { markHandled({sequence, sequence}); });
}

void MessageService::onStored(qint64 sequence)
{
    // What is missed while the session is lost, the next one announces.
    const auto message = m_stream ? m_stream->get(sequence) : std::nullopt;
    if (!message)
        return;
    noteNewest(sequence);
    if (message->from.deviceId == m_settings.deviceId || !isForThisDevice(*message))
        return;

    const KMsg item{.client_id = message->clientId,
                    .msg_id = quint64(sequence),
                    .from = message->from,
                    .to = m_devices.self().identifyInfo,
                    .body = message->body,
                    .receive_time = quint32(message->timeSecs()),
                    .milli_rec_time = message->timeMs,
                    .seq_id = sequence};
    m_dispatcher.notify(Operations::MsgNotice, MsgNotice{.msgs = {item}}.toQString());
}

void MessageService::announce()
{
    const bool online = m_stream != nullptr;
    const OnlineSeqNotice notice{
        .online = online, .connectOnline = online, .seqList = {{{queueName, m_newest}}}};
    m_dispatcher.notify(Operations::OnlineSeqNotice, notice.toQString());
}

/// Each announcement makes the client pull all that it has not stored yet. So a quick run of
/// messages is announced at its beginning and at its end, and not at every step.
void MessageService::announceSent()
{
    m_isAnnouncementDue = m_runOfSends.isActive();
    if (!m_isAnnouncementDue)
        announce();
    m_runOfSends.start(pauseThatEndsARun);
}

void MessageService::announceUnhandled()
{
    qint64 count = 0;
    for (const SequenceRange gap : m_handled.gapsIn({1, m_newest}))
        count += gap.size();
    if (count == 0)
        return;
    const UnreadNumItem item{.queue = queueName,
                             .count = qint32(std::min<qint64>(count, INT32_MAX))};
    for (const Request& listener : std::as_const(m_offlineListeners))
        listener.update(item.toQString());
}

void MessageService::noteNewest(qint64 sequence)
{
    if (sequence <= m_newest)
        return;
    m_newest = sequence;
    writeNewest(m_settings.stateDir, sequence);
}

void MessageService::markHandled(SequenceRange range)
{
    SequenceSet handled = m_handled;
    if (!handled.add(range))
        return;
    Nats::put(m_handledBucket, Nats::token(m_settings.deviceId), handled.toText());
    m_handled = std::move(handled);
}

bool MessageService::isForThisDevice(const Envelope& message) const
{
    return message.targets.isEmpty() || message.targets.contains(m_settings.deviceId)
           || message.from.deviceId == m_settings.deviceId;
}

} // namespace Bus
