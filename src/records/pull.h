#pragma once

#include "records/identity.h"

namespace SoftBus::Protocol {

/// In place of a sequence number: no upper bound, or none known.
inline constexpr qint64 noSeqId = -1;

/// Asks for the newest messages of a range of sequence numbers; a PullSeqMsg answers.
struct PullRangeRequest : JsonRecord<PullRangeRequest>
{
    IdentifyInfo identifyInfo;
    QList<qint64> range; ///< The lowest number and the highest, which may be noSeqId.
    QString action;
    QString order = "desc";
    quint32 limit = 0;
    qint64 localMaxSeqId = noSeqId;

    bool operator==(const PullRangeRequest&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("identify_info", self.identifyInfo);
        fields.required("range", self.range);
        fields.required("action", self.action);
        fields.required("order", self.order);
        fields.required("limit", self.limit);
        fields.optional("localMaxSeqId", self.localMaxSeqId);
    }
};

/// The highest sequence number of one feature's queue.
struct QueueMaxSeq
{
    QString action;
    qint64 maxSeqId = 0;

    bool operator==(const QueueMaxSeq&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.optional("action", self.action);
        fields.optional("max_seq_id", self.maxSeqId);
    }
};

/// How far each queue has come.
struct SeqList
{
    QList<QueueMaxSeq> maxSeqList;

    bool operator==(const SeqList&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.optional("max_seq_list", self.maxSeqList);
    }
};

/// The notice of this device's online state and of the cloud's sequence numbers.
struct OnlineSeqNotice : JsonRecord<OnlineSeqNotice>
{
    bool online = false;
    bool connectOnline = false;
    SeqList seqList;

    bool operator==(const OnlineSeqNotice&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("online", self.online);
        fields.optional("connect_online", self.connectOnline);
        fields.optional("seqlist", self.seqList);
    }
};

} // namespace SoftBus::Protocol
