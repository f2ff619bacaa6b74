/*
 * Prepares what the user sends: it picks the kind of upload, creates the message record, checks a
 * local file and builds the body for the soft bus. Records and bodies are separate: textMsg(),
 * localFileMsg() and cloudFileMsg() make the former, textBody() and fileBody() the latter, and
 * sendToAllDevices() passes a finished body on. Limits and switches are read from the manager at
 * each call, with a fallback when there is none.
 */
#include "ui/outgoing.h"

#include "manager/relvane_manager.h"
#include "records/enums.h"
#include "ui/posted_msgs.h"
#include "utils/file_types.h"
#include "utils/host.h"
#include "utils/log.h"
#include "utils/settings.h"
#include "utils/system.h"

#include <QDateTime>
#include <QFileInfo>

using KRelvane::KSendError;

namespace Outgoing {

namespace {

constexpr qint64 defaultFileSizeLimit = 500LL * 1024 * 1024;

KMsg newMsg(KMsgType type, MsgState state)
{
    // The list is in the order of the ids, and a peer's message carries its millisecond.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The time and the id come from one reading of the clock, so they cannot disagree. The time is
    // cut to seconds, 1700000000123 becoming 1700000000, while the id is made from the full
    // milliseconds.
    KMsg msg{
        .time = now / 1000, .type = type, .state = state, .senderDeviceId = KUtils::getDeviceId()};
    if (ClientIdGenerator* ids = KRelvaneMgr::clientIdGenerator())
        msg.msgId = ids->makeClientId(now);
    return msg;
}

/// A message that goes out as one soft-bus send has its cloud id from the start, so that the copy
/// that comes back in a pull is known for this one even when the send's answer never came.
KMsg newCloudMsg(KMsgType type, MsgState state)
{
    // The cloud id is derived from the message id and the device id, so newMsg() has to fill in
    // both first.
    KMsg msg = newMsg(type, state);
    msg.clientId = ClientIdGenerator::cloudIdOf(msg.msgId, msg.senderDeviceId);
    return msg;
}

TransferData newBody(KMsgType type)
{
    TransferData body;
    body.cmd = KSoftBussRelvane::Protocol::pushDialogCmd;
    body.type = toNumber(type);
    return body;
}

} // namespace

// A limit of zero or less counts as not set and gives the default of 500 MiB, 524288000 bytes, as
// does a missing manager.
qint64 fileSizeLimit()
{
    const KRelvaneMgr* manager = KRelvaneMgr::instance();
    const qint64 configured = manager ? manager->getQvdFileSizeLimit() : 0;
    return configured > 0 ? configured : defaultFileSizeLimit;
}

bool isNearFieldOn()
{
    const KRelvaneMgr* manager = KRelvaneMgr::instance();
    return manager && manager->getQvdNearfieldSwitch();
}

// A file goes to the cloud only if the cloud service is there, the user's upload setting and the
// office switch are on, and its type is supported. In all other cases it goes to the temporary
// space.
KMsgType uploadType(const QString& path, const QString& logTag)
{
    if (!KUtils::cloudService()) {
        KUtils::logWarning("cloudService is null", logTag);
        return KMsgType::TempSpaceFile;
    }
    if (!KUtils::getLocalFileUploadCloud()) {
        KUtils::logInfo("getLocalFileUploadCloudSwitch is false", logTag);
        return KMsgType::TempSpaceFile;
    }

    const KRelvaneMgr* manager = KRelvaneMgr::instance();
    const bool officeFileSwitch = manager && manager->getQvdOfficeFileSwitch();
    // The switch can be true only with a manager, so the second operand may use the pointer
    // without a check of its own.
    const bool toCloud =
        officeFileSwitch && KUtils::isSupportedOfficeFile(path, manager->getQvdSupportTypes());
    const KMsgType type = toCloud ? KMsgType::CloudFile : KMsgType::TempSpaceFile;
    KUtils::logInfo(
        QString("type:%1 officeFileSwitch:%2 path:%3")
            .arg(QString::number(toNumber(type)), QString::number(officeFileSwitch), path),
        logTag);
    return type;
}

KMsg textMsg(const QString& text)
{
    KMsg msg = newCloudMsg(KMsgType::Text, MsgState::Sending);
    msg.text = text;
    return msg;
}

KMsg localFileMsg(KMsgType type, const QString& path, qint64 size)
{
    // Unlike text and cloud files, a local file starts without a cloud id, as newMsg() does not
    // set one.
    KMsg msg = newMsg(type, MsgState::Sending);
    msg.filePath = path;
    msg.fileName = QFileInfo(path).fileName();
    msg.fileSize = size;
    return msg;
}

KMsg cloudFileMsg(const QString& fileId, const QString& fileName, qint64 size)
{
    KMsg msg = newCloudMsg(KMsgType::CloudFile, MsgState::None);
    msg.fileId = fileId;
    msg.fileName = fileName;
    msg.fileSize = size;
    return msg;
}

// The order of the checks decides both the answer and what is recorded. A missing file is no
// directory and passes the first check; while offline it is reported as NetworkOffline, not as
// FileMissing. The offline case adds the message to PostedMsgs and the missing file sets a state
// there, whereas a directory or a file that is too large leaves no trace in it.
KSendError admitLocalFile(const KMsg& msg, const QString& logTag)
{
    if (QFileInfo(msg.filePath).isDir()) {
        KUtils::logWarning(QString("not a file  msgId:%1").arg(msg.msgId), logTag);
        return KSendError::NotAFile;
    }
    // The limit itself is already too large: with the default, 524287999 bytes pass and 524288000
    // do not.
    if (msg.fileSize >= fileSizeLimit()) {
        KUtils::logWarning(QString("file size exceed limit  msgId:%1").arg(msg.msgId), logTag);
        return KSendError::FileTooLarge;
    }
    if (KUtils::isNetworkOffline()) {
        KUtils::logWarning(QString("network offline  msgId:%1").arg(msg.msgId), logTag);
        PostedMsgs::insert(msg);
        return KSendError::NetworkOffline;
    }
    if (!QFileInfo::exists(msg.filePath)) {
        KUtils::logWarning("file no exists", logTag);
        PostedMsgs::setState(QString::number(msg.msgId), MsgState::LocalFileMissing);
        return KSendError::FileMissing;
    }
    return KSendError::None;
}

TransferData textBody(const QString& text)
{
    TransferData body = newBody(KMsgType::Text);
    body.body = text;
    return body;
}

TransferData fileBody(KMsgType type, const QString& fileId, const QString& fileName, qint64 size)
{
    TransferData body = newBody(type);
    body.fid = fileId;
    body.fname = fileName;
    body.fsize = size;
    return body;
}

void sendToAllDevices(const QString& msgId, const TransferData& body, QObject* receiver)
{
    // Without a communicator nothing is sent.
    if (KTransferSoftbussCommunicator* sender = KRelvaneMgr::softbussCommunicator())
        sender->sendMsgToAllUserDevice(msgId, body.toQString(), receiver, replySlot);
}

} // namespace Outgoing
