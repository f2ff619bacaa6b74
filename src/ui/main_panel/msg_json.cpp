#include "ui/main_panel/msg_json.h"

#include "records/enums.h"
#include "sdk/runtime/json_helper.h"

QJsonObject msgToPageJson(const KRelvane::Msg::KMsg& msg)
{
    return {
        {"msgId", QString::number(msg.msgId)},
        {"type", toNumber(msg.type)},
        {"time", msg.time},
        {"state", toNumber(msg.state)},
        {"fileId", msg.fileId},
        {"fileSize", msg.fileSize},
        {"fileName", msg.fileName},
        {"text", msg.text},
        {"path", msg.filePath},
        {"senderDeviceId", msg.senderDeviceId},
        {"senderDeviceName", msg.senderDeviceName},
        {"recipientDeviceId", msg.recipientDeviceId},
        {"thumbnail", msg.thumbnail},
        {"thumbnailPath", msg.thumbnailPath},
        {"cloudPath", msg.cloudPath},
        {"extInfo", JsonHelper::convertStringToQJson(msg.extInfo)},
        {"recvReport", msg.recvReport},
        {"source", msg.source},
        {"seqId", msg.sequenceId},
        {"funcSource", QString::number(toNumber(msg.funcSource))},
    };
}
