#pragma once

#include "records/bus_device.h"
#include "records/bus_message.h"

namespace SoftBus::Protocol {

/// The system notification that a receiving device may show for a message.
struct SysNotifyInfo
{
    QString cmd;
    QString targetType;
    QString ext;
    std::string title;
    std::string body;

    bool operator==(const SysNotifyInfo&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("cmd", self.cmd);
        fields.required("target_type", self.targetType);
        fields.required("ext", self.ext);
        fields.required("title", self.title);
        fields.required("body", self.body);
    }
};

/// Sends a message to the targets or, without any, to all of the user's devices.
struct SendMsgRequest : JsonRecord<SendMsgRequest>
{
    QList<DeviceInfo> targets;
    MsgBody body;
    SysNotifyInfo sysNotifyInfo;
    qint32 routeType = 1;
    bool fileTransferEncrypt = true;
    qint32 sendMode = 1;
    qint32 operation = 0;
    QString filePath;

    bool operator==(const SendMsgRequest&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("targets", self.targets);
        fields.required("body", self.body);
        fields.optional("sys_notify_info", self.sysNotifyInfo);
        fields.optional("routeType", self.routeType);
        fields.optional("fileTransferEncrypt", self.fileTransferEncrypt);
        fields.optional("sendMode", self.sendMode);
        fields.optional("operation", self.operation);
        fields.optional("filePath", self.filePath);
    }
};

/// Sends the message that belongs to a transfer task.
struct SendMsgByTaskIdRequest : JsonRecord<SendMsgByTaskIdRequest>
{
    SendMsgRequest request;
    qint64 taskId = 0;

    bool operator==(const SendMsgByTaskIdRequest&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("request", self.request);
        fields.required("taskId", self.taskId);
    }
};

/// Marks messages of a queue as handled.
struct HandleMsgRequest : JsonRecord<HandleMsgRequest>
{
    quint64 cur = 0;
    quint64 lastCur = 0;
    quint64 handleStatus = 0;
    QString queue;

    bool operator==(const HandleMsgRequest&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("cur", self.cur);
        fields.required("lastCur", self.lastCur);
        fields.required("handleStatus", self.handleStatus);
        fields.required("queue", self.queue);
    }
};

/// Asks for the messages that came while this device was offline.
struct QueryOfflineMsgRequest : JsonRecord<QueryOfflineMsgRequest>
{
    quint64 lastCur = 0;
    quint64 lastMaxCur = 0;
    quint64 count = 0;
    QString action;

    bool operator==(const QueryOfflineMsgRequest&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("lastCur", self.lastCur);
        fields.required("lastMaxCur", self.lastMaxCur);
        fields.required("count", self.count);
        fields.required("action", self.action);
    }
};

/// Registers for the offline-message or file-task notices of one feature.
struct ActionRequest : JsonRecord<ActionRequest>
{
    std::string action;

    bool operator==(const ActionRequest&) const = default;

    static void describe(auto& fields, auto& self) { fields.required("action", self.action); }
};

} // namespace SoftBus::Protocol
