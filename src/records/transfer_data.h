#pragma once

#include "records/json_record.h"

#include <QJsonObject>
#include <QMetaType>
#include <QStringList>

namespace KSoftBussRelvane::Protocol {

/// The command of a message that the user wrote or sent.
inline constexpr char pushDialogCmd[] = "push_dialog";

/// The payload of one message, text or file.
struct TransferData : JsonRecord<TransferData>
{
    QString cmd;
    QString fid;
    QString fname;
    qint64 fsize = 0;
    QString body;     ///< The message's text.
    quint64 nfid = 0; ///< The file's id in the near field.
    qint32 picwidth = 0;
    qint32 picheight = 0;
    QStringList selectedDeviceIds;
    qint32 type = 0;       ///< A KMsgType.
    qint32 sendSource = 0; ///< A FuncSource.
    qint64 sendTime = 0;
    QString triggerMethod;
    QString scanFileId;

    /// For the pages, which take every number as a double.
    QJsonObject toQJsonObject() const { return jsonValueToQJson(toJson()).toObject(); }

    bool operator==(const TransferData&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("cmd", self.cmd);
        fields.required("type", self.type);
        fields.optional("fid", self.fid);
        fields.optional("fname", self.fname);
        fields.optional("fsize", self.fsize);
        fields.optional("body", self.body);
        fields.optional("nfid", self.nfid);
        fields.optional("picwidth", self.picwidth);
        fields.optional("picheight", self.picheight);
        fields.optional("selected_deviceid", self.selectedDeviceIds);
        fields.optional("send_source", self.sendSource);
        fields.optional("send_time", self.sendTime);
        fields.optional("trigger_method", self.triggerMethod);
        fields.optional("scanFileId", self.scanFileId);
    }
};

/// The cloud's notice of one message.
struct TransferMsgNotice : JsonRecord<TransferMsgNotice>
{
    QString appId;
    QString userId;
    QString deviceId; ///< Of the sender.
    QString cmd;
    QString data;    ///< The Base64 of a TransferData's text.
    qint64 time = 0; ///< Milliseconds since the epoch.
    quint64 serverMsgId = 0;
    QString fromDeviceName;
    quint64 clientId = 0;
    qint64 seqId = 0;
    qint32 view = 0; ///< 0 is visible.
    bool isHandle = false;

    bool operator==(const TransferMsgNotice&) const = default;

    static void describe(auto& fields, auto& self)
    {
        fields.required("cmd", self.cmd);
        fields.required("data", self.data);
        fields.required("app_id", self.appId);
        fields.required("user_id", self.userId);
        fields.required("device_id", self.deviceId);
        fields.required("time", self.time);
        fields.optional("server_msgId", self.serverMsgId);
        fields.optional("is_handle", self.isHandle);
        fields.optional("fromDeviceName", self.fromDeviceName);
        fields.optional("client_id", self.clientId);
        fields.optional("seq_id", self.seqId);
        fields.optional("view", self.view);
    }
};

} // namespace KSoftBussRelvane::Protocol

Q_DECLARE_METATYPE(KSoftBussRelvane::Protocol::TransferData)
Q_DECLARE_METATYPE(KSoftBussRelvane::Protocol::TransferMsgNotice)
