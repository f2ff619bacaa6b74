#pragma once

#include "records/bus_message.h"
#include "records/status.h"

#include <QMetaType>

namespace SoftBus::Protocol {

/// The reply to an unread sync or an offline query.
struct RecvUnread : JsonRecord<RecvUnread>
{
    quint64 clientId = 0;
    StatusInfo statusInfo;
    QList<MsgInfo> msgs;
    QString queue;
    quint64 nextCur = 0;

    bool operator==(const RecvUnread&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("client_id", self.clientId);
        fields.required("status_info", self.statusInfo);
        fields.optional("msgs", self.msgs);
        fields.required("queue", self.queue);
        fields.required("next_cur", self.nextCur);
    }
};

/// The reply to a pull of a sequence range.
struct PullSeqMsg : JsonRecord<PullSeqMsg>
{
    QList<SeqMsgInfo> msgs;
    StatusInfo statusInfo;
    qint64 minSeqId = -1;

    bool operator==(const PullSeqMsg&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("status_info", self.statusInfo);
        fields.optional("msgs", self.msgs);
        fields.optional("min_seq_id", self.minSeqId);
    }
};

/// The acknowledgement of a sent message.
struct AckMsg : JsonRecord<AckMsg>
{
    quint64 clientId = 0;
    StatusInfo statusInfo;
    QList<DeviceId> invalidDevices;
    quint32 receiveTime = 0;
    quint64 msgId = 0;

    bool operator==(const AckMsg&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("client_id", self.clientId);
        fields.required("status_info", self.statusInfo);
        fields.optional("invalid_devices", self.invalidDevices);
        fields.optional("receive_time", self.receiveTime);
        fields.optional("msg_id", self.msgId);
    }
};

/// The reply to a HandleMsgRequest.
struct AckProcess : JsonRecord<AckProcess>
{
    quint64 clientId = 0;
    StatusInfo statusInfo;

    bool operator==(const AckProcess&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("client_id", self.clientId);
        fields.required("status_info", self.statusInfo);
    }
};

/// The notice of incoming messages.
struct MsgNotice : JsonRecord<MsgNotice>
{
    QList<KMsg> msgs;

    bool operator==(const MsgNotice&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("msgs", JsonBinding::eachKept(self.msgs));
    }
};

/// The notice that messages wait in a queue.
struct UnreadNumItem : JsonRecord<UnreadNumItem>
{
    QString queue;
    qint32 count = 0;

    bool operator==(const UnreadNumItem&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("queue", self.queue);
        fields.required("count", self.count);
    }
};

/// The same notice as a cloud broadcast carries it.
struct OfflineCount : JsonRecord<OfflineCount>
{
    qint32 count = 0;

    bool operator==(const OfflineCount&) const = default;

    static void describe(auto& fields, auto& self) { fields.required("count", self.count); }
};

} // namespace SoftBus::Protocol

Q_DECLARE_METATYPE(SoftBus::Protocol::RecvUnread)
