#include "manager/msg_batch.h"

#include "manager/client_id_generator.h"
#include "records/enums.h"
#include "utils/host.h"

#include <algorithm>
#include <ranges>

using KSoftBussRelvane::Protocol::TransferData;
using namespace SoftBus::Protocol;

namespace KRelvane {

namespace {

Msg::KMsg msgFromItem(const auto& item, const TransferData& data)
{
    Msg::KMsg msg = msgFromPayload(data);
    msg.senderDeviceId = item.from.deviceId;
    msg.senderDeviceName = item.from.deviceName;
    msg.serverId = static_cast<qint64>(item.msgId);
    msg.clientId = item.clientId;
    // As for a notice: the same file's near-field copy finds the row by it, whichever came first.
    msg.multiClientId = data.fid.isEmpty() ? 0 : static_cast<qint64>(item.clientId);
    return msg;
}

void addUnhandled(KMsgBatch& batch, Msg::KMsg msg, const TransferData& data)
{
    if (isMeantForThisDevice(data)) {
        if (isFromSendMyDevice(data)) {
            msg.funcSource = FuncSource::SendToMyDevice;
            batch.hasSendMyDeviceMsg = true;
        }
        batch.news.append(msg);
    }
    batch.msgs.append(msg);
}

} // namespace

KMsgBatch KMsgBatch::fromUnread(const QList<MsgInfo>& items, ClientIdGenerator& ids)
{
    // The newest come first. Numbered from the oldest, one second's messages keep their order.
    KMsgBatch batch;
    for (const MsgInfo& item : std::views::reverse(items)) {
        batch.hasHandledMsg |= item.isHandled();

        TransferData data;
        if (!data.loadQString(item.body.content))
            continue;

        Msg::KMsg msg = msgFromItem(item, data);
        msg.time = static_cast<quint32>(item.receiveTime);
        msg.msgId = ids.makeClientId(msg.time);
        if (item.isHandled())
            batch.msgs.append(msg);
        else
            addUnhandled(batch, msg, data);
    }
    std::ranges::reverse(batch.msgs);
    std::ranges::reverse(batch.news);
    return batch;
}

KMsgBatch KMsgBatch::fromPull(const QList<SeqMsgInfo>& items,
                              const QHash<qint64, qint64>& msgIdBySeqId)
{
    KMsgBatch batch;
    for (const SeqMsgInfo& item : items) {
        TransferData data;
        if (!msgIdBySeqId.contains(item.seqId) || !data.loadQString(item.body.content))
            continue;

        Msg::KMsg msg = msgFromPull(item, data);
        msg.msgId = msgIdBySeqId.value(item.seqId);
        addUnhandled(batch, msg, data);
    }
    return batch;
}

Msg::KMsg msgFromPayload(const TransferData& data)
{
    return {.type = static_cast<KMsgType>(data.type),
            .text = data.body,
            .fileId = data.fid,
            .fileName = data.fname,
            .fileSize = data.fsize};
}

Msg::KMsg msgFromPull(const SeqMsgInfo& item, const TransferData& data)
{
    Msg::KMsg msg = msgFromItem(item, data);
    msg.time = item.milliTime() / 1000;
    msg.sequenceId = item.seqId;
    msg.view = static_cast<qint32>(item.view);
    return msg;
}

bool isFromSendMyDevice(const TransferData& data)
{
    return data.sendSource == toNumber(FuncSource::SendToMyDevice);
}

bool isMeantForThisDevice(const TransferData& data)
{
    return !isFromSendMyDevice(data) || data.selectedDeviceIds.contains(KUtils::getDeviceId());
}

} // namespace KRelvane
