#include "ui/main_panel/page_handler.h"

#include "manager/relvane_manager.h"
#include "store/msg_update.h"
#include "tasks/transfer_state.h"
#include "ui/outgoing.h"
#include "ui/page_events.h"
#include "ui/posted_msgs.h"

#include <QFileInfo>

using namespace StateKey;
namespace MsgField = KRelvane::MsgField;

namespace {

/// The message id and the channel, with further entries of the state. The engine gives some
/// numbers as text and leaves some entries out; the page gets each with its one type.
QJsonObject payloadOf(const QVariantMap& state, std::initializer_list<const char*> keys = {})
{
    static const QStringList numberKeys{fileSize, type, progress, error};

    QJsonObject payload{{msgId, state[msgId].toString()}, {channel, state[channel].toString()}};
    for (const char* key : keys) {
        if (numberKeys.contains(key))
            payload[key] = state[key].toLongLong();
        else
            payload[key] = state[key].toString();
    }
    return payload;
}

KMsgType typeOf(const QVariantMap& state)
{
    return KMsgType{state[type].toInt()};
}

QString fileNameOf(const QVariantMap& state)
{
    if (const QString name = state[fileName].toString(); !name.isEmpty())
        return name;
    return QFileInfo(state[path].toString()).fileName();
}

QVariantMap cancelledUploadUpdates(const QVariantMap& state)
{
    QVariantMap values{{MsgField::state, toNumber(MsgState::SendFailed)}};
    if (typeOf(state) == KMsgType::CloudFile)
        values[MsgField::taskId] = QString(""); // Empty but not null, which clears the column.
    return values;
}

MsgState failedDownloadState(const QVariantMap& state)
{
    const bool expired = TransferError{state[error].toInt()} == TransferError::TempSpace;
    return expired ? MsgState::Expired : MsgState::DownloadFailed;
}

} // namespace

bool KRelvaneJsHandle::onUploadStateChange(const QVariantMap& state)
{
    const QString id = state[msgId].toString();
    switch (TransferState{state[status].toInt()}) {
    case TransferState::UploadStarted:
        PostedMsgs::update(id, {{MsgField::taskId, state[taskId].toString()}});
        sendPageEvent(PageEvent::uploadStart,
                      payloadOf(state, {fileSize, type, recipientDeviceId}));
        break;
    case TransferState::UploadProgress:
        sendPageEvent(PageEvent::uploadProgress, payloadOf(state, {progress}));
        break;
    case TransferState::Finished:
        PostedMsgs::update(id, {{MsgField::fileId, state[fileId].toString()},
                                {MsgField::fileName, state[newFileName].toString()},
                                {MsgField::cloudPath, state[cloudPath].toString()}});
        sendPageEvent(PageEvent::uploadFinish,
                      payloadOf(state, {fileSize, fileId, path, type, newFileName, cloudPath}));
        if (typeOf(state) == KMsgType::NearFieldFile)
            onSendNearFieldFileReply(id, KRelvane::KSendResult::Success,
                                     KRelvane::KSendError::None);
        else
            announceUpload(state);
        break;
    case TransferState::Cancelled:
        PostedMsgs::update(id, cancelledUploadUpdates(state));
        sendPageEvent(PageEvent::uploadCancel, payloadOf(state));
        break;
    case TransferState::Failed:
        PostedMsgs::setState(id, MsgState::SendFailed);
        sendPageEvent(PageEvent::uploadError, payloadOf(state, {error}));
        break;
    default:
        break;
    }
    return true;
}

/// Tells the user's other devices of the uploaded file, for the send panels' uploads too.
void KRelvaneJsHandle::announceUpload(const QVariantMap& state)
{
    const QString id = state[msgId].toString();
    const QString cloudName = state[newFileName].toString();
    auto body = Outgoing::fileBody(typeOf(state), state[fileId].toString(),
                                   cloudName.isEmpty() ? fileNameOf(state) : cloudName,
                                   state[fileSize].toLongLong());

    if (KTransferTask* engine = KRelvaneMgr::transferTask())
        engine->uploadSendInfo(id, body);

    // This handler hears the answer for a send panel's upload too: the panel may be gone by then,
    // and its page hears of the result through the sender's signal.
    if (KTransferSoftbussCommunicator* sender = KRelvaneMgr::softbussCommunicator()) {
        sender->sendMsgToAllUserDeviceByTaskId(id, body.toQString(), state[taskId].toLongLong(),
                                               this, Outgoing::replySlot);
    }
}

bool KRelvaneJsHandle::onDownloadStateChange(const QVariantMap& state)
{
    const QString id = state[msgId].toString();
    switch (TransferState{state[status].toInt()}) {
    case TransferState::DownloadStarted: {
        PostedMsgs::update(id, {{MsgField::state, toNumber(MsgState::Downloading)},
                                {MsgField::taskId, state[taskId].toString()},
                                {MsgField::path, state[path].toString()},
                                {MsgField::fileName, fileNameOf(state)}});
        QJsonObject payload = payloadOf(state, {type});
        payload["fileName"] = fileNameOf(state);
        sendPageEvent(PageEvent::downloadStart, payload);
        break;
    }
    case TransferState::DownloadProgress: {
        QJsonObject payload = payloadOf(state, {progress, type});
        payload["fileName"] = fileNameOf(state);
        sendPageEvent(PageEvent::downloadProgress, payload);
        break;
    }
    case TransferState::Finished:
        sendPageEvent(PageEvent::downloadFinish, payloadOf(state, {path}));
        // The file may have had to take another name than the one that it started under.
        PostedMsgs::update(id, {{MsgField::state, toNumber(MsgState::Downloaded)},
                                {MsgField::path, state[path].toString()}});
        break;
    case TransferState::Cancelled:
        PostedMsgs::setState(id, MsgState::DownloadFailed);
        sendPageEvent(PageEvent::downloadCancel, payloadOf(state));
        break;
    case TransferState::Failed:
        PostedMsgs::setState(id, failedDownloadState(state));
        sendPageEvent(PageEvent::downloadError, payloadOf(state, {error}));
        break;
    default:
        break;
    }
    return true;
}

void KRelvaneJsHandle::onNearFieldCount(const QVariantMap& state)
{
    sendPageEvent(PageEvent::nearFieldCount, QJsonObject::fromVariantMap(state));
}

void KRelvaneJsHandle::onUploadCloudSizelimit(const QVariantMap& state)
{
    sendPageEvent(PageEvent::cloudSizeLimit, QJsonObject::fromVariantMap(state));
}

void KRelvaneJsHandle::onUploadCloudSpaceFull(const QVariantMap& state)
{
    sendPageEvent(PageEvent::cloudSpaceFull, QJsonObject::fromVariantMap(state));
}

void KRelvaneJsHandle::onAllChannelFailed(const QVariantMap& state)
{
    sendPageEvent(PageEvent::allChannelsFailed, QJsonObject::fromVariantMap(state));
}

void KRelvaneJsHandle::onChannelStateChange(const QVariantMap& state)
{
    sendPageEvent(PageEvent::channelState, QJsonObject::fromVariantMap(state));
}
