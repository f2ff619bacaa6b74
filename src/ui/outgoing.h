#pragma once

#include "records/msg.h"
#include "records/send_result.h"
#include "records/transfer_data.h"

/// The steps of a send that the two panels share; GUI thread only. Where a step logs, it does so
/// under the tag of the handler method that it works for.
namespace Outgoing {

using KRelvane::Msg::KMsg;
using KSoftBussRelvane::Protocol::TransferData;

/// The slot of either page handler that the message sender answers to.
inline constexpr char replySlot[] = "onRelvaneOnlineMsgReply";

/// The source of a message about a cloud document that was shared from inside the suite.
inline constexpr char sharedDocumentSource[] = "7";

/// In bytes. A file of that size is too large already.
qint64 fileSizeLimit();

/// Whether the configuration lets files go directly to devices nearby.
bool isNearFieldOn();

/// Whether a local file goes to the cloud disk or through the temporary space.
KMsgType uploadType(const QString& path, const QString& logTag);

// New messages from this PC, each with the current time and an id of its own.
KMsg textMsg(const QString& text);
KMsg localFileMsg(KMsgType type, const QString& path, qint64 size);
KMsg cloudFileMsg(const QString& fileId, const QString& fileName, qint64 size);

/// What keeps the message's file from being uploaded, if anything: a folder is refused at once.
/// Without a network the message is stored, to be sent again later; without the file, a stored
/// message is marked accordingly.
KRelvane::KSendError admitLocalFile(const KMsg& msg, const QString& logTag);

TransferData textBody(const QString& text);
TransferData fileBody(KMsgType type, const QString& fileId, const QString& fileName, qint64 size);

/// The acknowledgement comes to the receiver's `replySlot`.
void sendToAllDevices(const QString& msgId, const TransferData& body, QObject* receiver);

} // namespace Outgoing
