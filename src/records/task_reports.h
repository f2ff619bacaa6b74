#pragma once

#include "records/bus_message.h"
#include "records/transfer_info.h"

#include <QStringList>

namespace SoftBus::Protocol {

/// A device that answered a send's search of the near field.
struct NearChannelInfo
{
    static constexpr qint32 receiving = 0; ///< The type of a device that takes the file.

    QString name;
    qint32 type = -1;

    static void describe(auto& fields, auto& self)
    {
        fields.optional("name", self.name);
        fields.optional("type", JsonBinding::lowWord(self.type));
    }
};

/// The body of every reply about a task, and of the task status notice.
struct KMultiTaskInfo : ProtocolWrap::FileTransfer::Info, JsonRecord<KMultiTaskInfo>
{
    quint64 clientId = 0;
    QString action;
    QString channel; ///< One of Channel, or the id of a near-field device.
    qint64 taskId = -1;
    KMsg msg;
    qint64 time = 0;                  ///< Milliseconds since the epoch.
    QString extraJson;                ///< See records/task_extra.h.
    qint32 detailTranslateStatus = 0; ///< A NearFieldStatus.
    qint32 channelCount = -1;
    QStringList loseChannelList;
    QStringList lowerChannelList;
    QList<NearChannelInfo> nearChannelInfoList;
    bool isSender = false;

    /// Replaces the whole record on success, and leaves it alone on failure.
    bool loadFrom(const QString& text) { return loadQString(text); }

    static void describe(auto& fields, auto& self)
    {
        fields.required("taskType", JsonBinding::lowWord(self.taskType));
        fields.required("source", self.source);
        fields.required("transferStatus", JsonBinding::lowWord(self.transferStatus));
        fields.required("errorCode", JsonBinding::lowWord(self.errorCode));
        fields.required("inputFileSizeInByte", self.inputFileSizeInByte);
        fields.required("outputFileSizeInByte", self.outputFileSizeInByte);
        fields.required("inputFilePath", self.inputFilePath);
        fields.required("outputFilePath", self.outputFilePath);
        fields.optional("channelCount", self.channelCount);
        fields.optional("loseChannelList", self.loseChannelList);
        fields.optional("lowerChannelList", self.lowerChannelList);
        fields.optional("nearChannelInfoList", self.nearChannelInfoList);
        fields.optional("clientId", self.clientId);
        fields.optional("errorMessage", self.errorMessage);
        fields.optional("detailErrorCode", self.detailErrorCode);
        fields.optional("channel", self.channel);
        fields.optional("action", self.action);
        fields.optional("taskId", self.taskId);
        fields.optional("msg", self.msg);
        fields.optional("detailTranslateStatus", self.detailTranslateStatus);
        fields.optional("time", self.time);
        fields.optional("extraJson", self.extraJson);
        fields.optional("isSender", self.isSender);
    }
};

/// One channel of a task.
struct SubChannelInfo
{
    QString name;
    qint32 status = -2;

    static void describe(auto& fields, auto& self)
    {
        fields.required("name", self.name);
        fields.required("status", JsonBinding::lowWord(self.status));
    }
};

/// A task's channels of one kind.
struct TaskChannelInfo
{
    enum class State : qint32 {
        Searching = 1, ///< The list may still grow.
        Settled = 2,
    };

    qint32 from = 0;
    State state = State::Searching;
    QList<SubChannelInfo> subList;

    static void describe(auto& fields, auto& self)
    {
        fields.required("from", JsonBinding::lowWord(self.from));
        fields.required("state", JsonBinding::lowWord(self.state));
        fields.optional("subList", self.subList);
    }
};

/// Tells on which channels a task runs.
struct TaskChannelNotice : JsonRecord<TaskChannelNotice>
{
    qint64 taskId = 0;
    QList<TaskChannelInfo> list;
    QString extraJson; ///< That of the send request.

    static void describe(auto& fields, auto& self)
    {
        fields.required("taskId", self.taskId);
        fields.required("list", self.list);
        fields.optional("extraJson", self.extraJson);
    }
};

} // namespace SoftBus::Protocol
