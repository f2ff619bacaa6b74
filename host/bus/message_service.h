#pragma once

#include "host/bus/message_stream.h"
#include "host/bus/request.h"
#include "host/bus/server_service.h"
#include "records/status.h"

#include <QTimer>

namespace Bus {

class DeviceDirectory;
class Dispatcher;
struct Settings;

/// Sends, announces and looks up the user's messages, and knows which this device has handled.
///
/// It lives on the core's cloud thread. Any thread may call the public functions, which never
/// wait for the server.
class MessageService : public ServerService
{
    Q_OBJECT

public:
    MessageService(const Settings& settings, Dispatcher& dispatcher, Connection& connection,
                   const DeviceDirectory& devices);
    ~MessageService() override;

    /// Stores the message and answers the request with its acknowledgement, good or bad.
    void publish(const Request& request, const SoftBus::Protocol::MsgBody& body, quint64 clientId);

    /// Unique among the user's devices, and small enough for a page's numbers.
    static quint64 newClientId();

private:
    void join(const std::shared_ptr<Nats::Session>& session) override;
    void onJoined() override;
    void leave() override;

    void onSend(const Request& request);
    void send(const Request& request, Envelope message);
    void onStored(qint64 sequence);
    void announce();
    void announceSent();
    void announceUnhandled();
    void noteNewest(qint64 sequence);
    void markHandled(SequenceRange range);
    bool isForThisDevice(const Envelope& message) const;

    // message_service_queries.cpp
    void onPull(const Request& request);
    void onSyncUnread(const Request& request);
    void onQueryOffline(const Request& request);
    void onHandle(const Request& request);
    void onRegisterOfflineNotice(const Request& request);
    static SoftBus::Protocol::StatusInfo successStatus() { return {.code = 0, .msg = "ok"}; }
    MessageStream::Filter inQueue(const QString& queue) const;
    /// The numbers below a cursor; all of them for the cursor 0.
    SequenceRange below(quint64 cursor) const;
    void finishWithUnread(const Request& request, const QString& queue,
                          const MessageStream::Messages& messages) const;
    template<typename Info>
    QList<Info> describe(const MessageStream::Messages& messages) const;

    const Settings& m_settings;
    Dispatcher& m_dispatcher;
    const DeviceDirectory& m_devices;

    std::unique_ptr<MessageStream> m_stream;
    Nats::Bucket m_handledBucket;
    SequenceSet m_handled;
    QList<Request> m_offlineListeners;
    QTimer m_runOfSends;
    bool m_isAnnouncementDue = false;
    qint64 m_newest = 0; ///< The highest number that this device has ever seen.
};

} // namespace Bus
