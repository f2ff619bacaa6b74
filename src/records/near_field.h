#pragma once

#include "records/bus_device.h"
#include "records/bus_message.h"

namespace SoftBus::Protocol {

/// Asks which of the devices answer in the near field.
struct PingNearFieldRequest : JsonRecord<PingNearFieldRequest>
{
    QList<DeviceInfo> devices;
    qint32 timeout = 0;

    bool operator==(const PingNearFieldRequest&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("devices", self.devices);
        fields.required("timeout", self.timeout);
    }
};

/// The devices that answered a ping.
struct PingNearFieldResult : JsonRecord<PingNearFieldResult>
{
    QList<DeviceInfo> devices;
    QList<qint32> ports;

    bool operator==(const PingNearFieldResult&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("devices", self.devices);
        fields.required("ports", self.ports);
    }
};

/// Takes up a near-field file task again, at the peer's present address.
struct RecoverTaskRequest : JsonRecord<RecoverTaskRequest>
{
    std::string ownerId;
    bool isSender = false;
    QString deviceId;
    QString host;
    QList<qint32> ports;

    bool operator==(const RecoverTaskRequest&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("ownerId", self.ownerId);
        fields.required("isSender", self.isSender);
        fields.required("deviceId", self.deviceId);
        fields.required("host", self.host);
        fields.required("ports", self.ports);
    }
};

/// Whether the task runs again.
struct RecoverTaskReply : JsonRecord<RecoverTaskReply>
{
    bool success = false;

    bool operator==(const RecoverTaskReply&) const = default;

    static void describe(auto& fields, auto& self) { fields.required("success", self.success); }
};

/// Names the near-field file task to resume, pause or cancel.
struct OwnerIdRequest : JsonRecord<OwnerIdRequest>
{
    std::string ownerId;

    bool operator==(const OwnerIdRequest&) const = default;

    static void describe(auto& fields, auto& self) { fields.required("ownerId", self.ownerId); }
};

/// What both reports of a near-field file task say of its progress.
struct FileTaskProgress
{
    QString ownerId;
    QString fileId;
    qint64 taskId = 0;
    QString filePath;
    qint64 fileSize = 0;
    qint64 currentOffset = 0;
    qint32 taskType = 0;
    qint32 fileResult = 0;
    qint32 fileStatus = 0;
    QString ip;
    qint32 port = 0;
    qint64 time = 0;

    bool operator==(const FileTaskProgress&) const = default;

    /// Each report reads the three codes in a width of its own, so it names them itself.
    static void describe(auto& fields, auto& self)
    {
        fields.required("ip", self.ip);
        fields.required("port", self.port);
        fields.required("ownerId", self.ownerId);
        fields.required("fileId", self.fileId);
        fields.required("taskId", self.taskId);
        fields.required("filePath", self.filePath);
        fields.required("fileSize", self.fileSize);
        fields.required("currentOffet", self.currentOffset);
        fields.required("time", self.time);
    }
};

/// The progress of a near-field file task, as a file-task registration reports it.
struct KFileTaskInfo : FileTaskProgress, JsonRecord<KFileTaskInfo>
{
    KMsg msg;

    bool operator==(const KFileTaskInfo&) const = default;

    static void describe(auto& fields, auto& self)
    {
        FileTaskProgress::describe(fields, self);
        fields.required("taskType", JsonBinding::lowWord(self.taskType));
        fields.required("fileResult", JsonBinding::lowWord(self.fileResult));
        fields.required("fileStatus", JsonBinding::lowWord(self.fileStatus));
        fields.required("msg", JsonBinding::inForm<KMsg::WithChannel>(self.msg));
    }
};

/// The progress of a near-field file task, with its message's fields laid out flat.
struct NearFieldFileTaskNotice : FileTaskProgress, JsonRecord<NearFieldFileTaskNotice>
{
    QString deviceId;
    QString bodyContent;
    QString appId;
    QString userId;
    quint64 clientId = 0;

    bool operator==(const NearFieldFileTaskNotice&) const = default;

    static void describe(auto& fields, auto& self)
    {
        FileTaskProgress::describe(fields, self);
        fields.required("taskType", self.taskType);
        fields.required("fileResult", self.fileResult);
        fields.required("fileStatus", self.fileStatus);
        fields.required("deviceId", self.deviceId);
        fields.optional("bodyContent", self.bodyContent);
        fields.optional("appId", self.appId);
        fields.optional("userId", self.userId);
        fields.optional("clientId", self.clientId);
    }
};

} // namespace SoftBus::Protocol
