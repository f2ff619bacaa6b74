#pragma once

#include "records/json_record.h"

namespace SoftBus::Protocol {

/// The status block of a reply.
struct StatusInfo : JsonRecord<StatusInfo>
{
    qint32 code = -1;
    QString msg;

    bool isSuccess() const { return code == 0; }

    bool operator==(const StatusInfo&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("code", self.code);
        fields.required("msg", self.msg);
    }
};

/// A reply that carries nothing but its status.
struct StatusReply : JsonRecord<StatusReply>
{
    StatusInfo statusInfo;

    bool operator==(const StatusReply&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("status_info", self.statusInfo);
    }
};

} // namespace SoftBus::Protocol
