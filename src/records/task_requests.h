#pragma once

#include "records/bus_device.h"

namespace SoftBus::Protocol {

/// Tells the soft bus that a feature takes files from other devices.
struct ReceiveInfoRequest : JsonRecord<ReceiveInfoRequest>
{
    QString action;
    QString outputFileDir; ///< Empty leaves the choice to the soft bus.
    QString source;
    qint32 expiration = 0;

    static void describe(auto& fields, auto& self)
    {
        fields.required("action", self.action);
        fields.required("outputFileDir", self.outputFileDir);
        fields.required("source", self.source);
        fields.required("expiration", self.expiration);
    }
};

/// The bits of SendTaskRequest::operationTypes.
namespace OperationType {
inline constexpr qint32 nearField = 1;
inline constexpr qint32 tempSpace = 2;
inline constexpr qint32 cloud = 4;
} // namespace OperationType

/// Sends one file over one or more channels.
struct SendTaskRequest : JsonRecord<SendTaskRequest>
{
    QString action;
    qint32 version = 0;
    QString content; ///< The TransferData that goes with the file by near field.
    QString inputPath;
    QString source;
    DeviceInfoList devices;    ///< Empty for all that can be reached.
    qint32 operationTypes = 0; ///< The channels that the soft bus may use.
    qint32 expiration = 0;
    QString extraJson; ///< See records/task_extra.h.
    bool needSendUploadMsg = false;
    bool sendOnLowVersion = false;

    static void describe(auto& fields, auto& self)
    {
        fields.required("action", self.action);
        fields.required("version", self.version);
        fields.required("content", self.content);
        fields.required("inputPath", self.inputPath);
        fields.required("source", self.source);
        fields.required("devices", self.devices);
        fields.required("operationTypes", self.operationTypes);
        fields.required("expiration", self.expiration);
        fields.required("extraJson", self.extraJson);
        fields.required("needSendUploadMsg", self.needSendUploadMsg);
        fields.required("sendOnLowVersion", self.sendOnLowVersion);
    }
};

/// Fetches one file from the temporary space.
struct DownloadTaskRequest : JsonRecord<DownloadTaskRequest>
{
    QString inputFilePath; ///< The file's id there.
    QString outputFilePath;
    qint64 inputFileSizeInByte = 0;
    QString source;
    quint64 clientId = 0;
    QString action;

    static void describe(auto& fields, auto& self)
    {
        fields.required("inputFilePath", self.inputFilePath);
        fields.required("outputFilePath", self.outputFilePath);
        fields.required("inputFileSizeInByte", self.inputFileSizeInByte);
        fields.required("source", self.source);
        fields.required("clientId", self.clientId);
        fields.required("action", self.action);
    }
};

} // namespace SoftBus::Protocol
