#pragma once

#include "records/identity.h"

namespace SoftBus::Protocol {

/// From this handle status on, a message counts as handled.
inline constexpr qint32 handledStatus = 200;

/// What a message carries, and for which feature.
struct MsgBody
{
    QString action;
    qint32 version = 0;
    QString content;

    bool operator==(const MsgBody&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("action", self.action);
        fields.required("version", self.version);
        fields.required("content", self.content);
    }
};

/// One message of an unread or offline reply.
struct MsgInfo
{
    quint64 msgId = 0;
    IdentifyInfo from;
    IdentifyInfo to;
    MsgBody body;
    quint64 receiveTime = 0;
    qint32 handleStatus = 0;
    qint32 report = 0;
    quint64 clientId = 0;

    bool isHandled() const { return handleStatus >= handledStatus; }

    bool operator==(const MsgInfo&) const = default;

    static void describe(auto& fields, auto& self)
    {
        describeAround(fields, self, [&] { fields.required("receive_time", self.receiveTime); });
    }

protected:
    /// A list keeps an item that lacks a required member, with the defaults from that one on, so
    /// the times keep their place after the body.
    static void describeAround(auto& fields, auto& self, const auto& describeTimes)
    {
        fields.required("msg_id", self.msgId);
        fields.required("from", self.from);
        fields.required("to", self.to);
        fields.required("body", self.body);
        describeTimes();
        fields.required("handle_status", self.handleStatus);
        fields.optional("client_id", self.clientId);
        fields.optional("X-report", JsonBinding::lowWord(self.report));
    }
};

/// One message of a sequence pull, where either of its two times may be missing.
struct SeqMsgInfo : MsgInfo
{
    qint64 seqId = -1;
    quint64 view = 0;
    quint64 milliRecTime = 0;

    /// When the cloud received it, in milliseconds.
    qint64 milliTime() const
    {
        return static_cast<qint64>(milliRecTime != 0 ? milliRecTime : receiveTime * 1000);
    }

    bool operator==(const SeqMsgInfo&) const = default;

    static void describe(auto& fields, auto& self)
    {
        describeAround(fields, self, [&] {
            fields.optional("receive_time", self.receiveTime);
            fields.optional("milli_rec_time", self.milliRecTime);
        });
        fields.optional("seq_id", self.seqId);
        fields.optional("view", self.view);
    }
};

/// One message of a notice, or the message to which a file task belongs.
struct KMsg : JsonRecord<KMsg>
{
    quint64 client_id = 0;
    quint64 msg_id = 0;
    IdentifyInfo from;
    IdentifyInfo to;
    MsgBody body;
    quint32 receive_time = 0;
    qint32 handle_status = 0;
    qint64 milli_rec_time = 0;
    qint32 channel_source = 0; ///< The channel type of the notice that brought it.
    QString ip;
    qint64 seq_id = 0;
    qint32 port = 0;
    qint32 view = 0;

    bool operator==(const KMsg&) const = default;

    static void describe(auto& fields, auto& self)
    {
        describeCommon(fields, self);
        fields.optional("milli_rec_time", self.milli_rec_time);
    }

    /// The form that near-field file tasks and the pages use.
    struct WithChannel
    {
        static void describe(auto& fields, auto& self)
        {
            describeCommon(fields, self);
            fields.optional("channel_source", JsonBinding::lowWord(self.channel_source));
        }
    };

private:
    static void describeCommon(auto& fields, auto& self)
    {
        fields.optional("client_id", self.client_id);
        fields.optional("msg_id", self.msg_id);
        fields.required("from", self.from);
        fields.required("to", self.to);
        fields.required("body", self.body);
        fields.optional("receive_time", self.receive_time);
        fields.optional("handle_status", self.handle_status);
        fields.optional("ip", self.ip);
        fields.optional("port", self.port);
        fields.optional("seq_id", self.seq_id);
        fields.optional("view", self.view);
    }
};

} // namespace SoftBus::Protocol
