#pragma once

#include "records/identity.h"

namespace SoftBus::Protocol {

/// Narrows a request to one sender; an empty identity stands for any.
struct SenderFilter
{
    DeviceId from;

    static void describe(auto& fields, auto& self) { fields.required("from", self.from); }
};

/// Asks for the messages of a queue between two cursors; the reply is a RecvUnread.
struct SyncUnreadRequest : JsonRecord<SyncUnreadRequest>
{
    quint64 clientId = 0;
    IdentifyInfo identifyInfo;
    quint64 nextCur = 0;
    quint64 lastCur = 0;
    quint32 count = 0;
    QString queue;
    bool allRead = false;
    qint32 status = 4;
    SenderFilter filter;

    static void describe(auto& fields, auto& self)
    {
        fields.optional("client_id", self.clientId);
        fields.optional("identify_info", self.identifyInfo);
        fields.required("next_cur", self.nextCur);
        fields.required("last_cur", self.lastCur);
        fields.required("count", self.count);
        fields.required("queue", self.queue);
        fields.optional("all_read", self.allRead);
        fields.optional("status", self.status);
        fields.optional("filter", self.filter);
    }
};

} // namespace SoftBus::Protocol
