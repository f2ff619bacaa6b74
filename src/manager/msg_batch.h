#pragma once

#include "records/message_replies.h"
#include "records/msg.h"
#include "records/transfer_data.h"

#include <QHash>

class ClientIdGenerator;

namespace KRelvane {

/// Messages that the cloud listed in one reply, as records of the user's list. A message whose
/// content does not read is left out.
struct KMsgBatch
{
    /// Gives each message a new id.
    static KMsgBatch fromUnread(const QList<SoftBus::Protocol::MsgInfo>& items,
                                ClientIdGenerator& ids);
    /// Pulled messages are stored already, and keep the ids that they have there.
    static KMsgBatch fromPull(const QList<SoftBus::Protocol::SeqMsgInfo>& items,
                              const QHash<qint64, qint64>& msgIdBySeqId);

    QList<Msg::KMsg> msgs;
    QList<Msg::KMsg> news; ///< Those that the user is to be told about.
    bool hasHandledMsg = false;
    bool hasSendMyDeviceMsg = false; ///< One that was meant for this device.
};

/// A record with what the payload says about the message.
Msg::KMsg msgFromPayload(const KSoftBussRelvane::Protocol::TransferData& data);

/// The same with what the cloud says about it, but without a message id.
Msg::KMsg msgFromPull(const SoftBus::Protocol::SeqMsgInfo& item,
                      const KSoftBussRelvane::Protocol::TransferData& data);

bool isFromSendMyDevice(const KSoftBussRelvane::Protocol::TransferData& data);

/// False when the sender picked devices, and not this one.
bool isMeantForThisDevice(const KSoftBussRelvane::Protocol::TransferData& data);

} // namespace KRelvane
