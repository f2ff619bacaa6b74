#pragma once

#include "records/enums.h"
#include "records/send_result.h"

#include <QJsonObject>

/// The events that the panels and their page handlers raise.
namespace PageEvent {

inline constexpr char uploadStart[] = "event.softbuss.upload.start";
inline constexpr char uploadProgress[] = "event.softbuss.upload.progress";
inline constexpr char uploadFinish[] = "event.softbuss.upload.finish";
inline constexpr char uploadCancel[] = "event.softbuss.upload.cancel";
inline constexpr char uploadError[] = "event.softbuss.upload.error";

inline constexpr char downloadStart[] = "event.softbuss.download.start";
inline constexpr char downloadProgress[] = "event.softbuss.download.progress";
inline constexpr char downloadFinish[] = "event.softbuss.download.finish";
inline constexpr char downloadCancel[] = "event.softbuss.download.cancel";
inline constexpr char downloadError[] = "event.softbuss.download.error";

inline constexpr char allChannelsFailed[] = "event.softbuss.upload.allchannelfailed";
inline constexpr char channelState[] = "event.softbuss.channel.state";
inline constexpr char cloudSizeLimit[] = "event.softbuss.uploadcloud.filesizelimit";
inline constexpr char cloudSpaceFull[] = "event.softbuss.uploadcloud.spacefull";
inline constexpr char nearFieldCount[] = "event.softbuss.nearfield.count";

inline constexpr char fileDrag[] = "event.softbuss.file.drag";
inline constexpr char thumbnailResult[] = "event.softbuss.thumbnail.result";
inline constexpr char sendResult[] = "event.softbuss.sendMsg.result";
inline constexpr char sendRefused[] = "event.softbuss.send.refused";

inline constexpr char userDevices[] = "event.softbuss.query.userdeviceinfolist.result";
inline constexpr char pastDevices[] = "event.softbuss.query.pastdeviceinfolist.result";
inline constexpr char deviceInfo[] = "event.softbuss.query.deviceinfo.result";
inline constexpr char deviceStatusChange[] = "event.softbuss.devicestatus.change";

inline constexpr char recvMsg[] = "event.softbuss.recv.msg";
inline constexpr char queryMsg[] = "event.softbuss.query.msg";
inline constexpr char sendLocalFile[] = "event.softbuss.send.localFile";
inline constexpr char saveAsPath[] = "event.relvane.saveAsPath.finish";
inline constexpr char selectFilePaths[] = "event.relvane.selectfilePaths.finish";

inline constexpr char selectorChoice[] = "event.relvane.deviceselector.selectdevice";
inline constexpr char selectorShow[] = "event.relvane.deviceselector.onshow";
inline constexpr char selectorHide[] = "event.relvane.deviceselector.onhide";

inline constexpr char activate[] = "event.softbuss.activate.panel";
inline constexpr char deactivate[] = "event.softbuss.deactivate.panel";
inline constexpr char skinChange[] = "event.skin.change";

/// The error that a page is told of: the soft bus's own code outranks the acknowledgement's.
inline int shownError(int error, int errorType)
{
    return errorType != 0 ? errorType : error;
}

inline QJsonObject sendResultPayload(const QString& msgId, KRelvane::KSendResult result, int error)
{
    return {{"msgId", msgId}, {"result", toNumber(result)}, {"error", error}};
}

} // namespace PageEvent
