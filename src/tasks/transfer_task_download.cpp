#include "tasks/transfer_task.h"

#include "manager/relvane_manager.h"
#include "records/enums.h"
#include "records/peer_file_name.h"
#include "tasks/state_maps.h"
#include "tasks/stored_msgs.h"
#include "tasks/task_operation.h"
#include "utils/host.h"
#include "utils/log.h"
#include "utils/open.h"
#include "utils/paths.h"
#include "utils/settings.h"

#include <QDir>

using namespace SoftBus::ProtocolWrap::FileTransfer;
namespace Channel = SoftBus::Protocol::Channel;

namespace {

constexpr char downloadTag[] = "KTransferTask::tempSpaceDownload";

QVariantMap downloadState(TransferState state, const QString& msgId,
                          const QVariantMap& ownKeys = {})
{
    return stateMap(state, msgId, KMsgType::TempSpaceFile, Channel::tempSpace, ownKeys);
}

QVariantMap startKeys(const TransferRecord& record)
{
    QVariantMap keys{{StateKey::path, record.path}};
    if (!record.fileName.isEmpty())
        keys[StateKey::fileName] = record.fileName;
    return keys;
}

/// The message's file name when the path could not hold the whole of it.
QString shortenedName(const Msg::KMsg& msg)
{
    const QString whole = KRelvane::safePeerFileName(msg.fileName);
    return msg.fileName.isEmpty() || KRelvane::localFileName(whole) == whole ? QString()
                                                                             : msg.fileName;
}

/// The signed-in user's download folder is the only one where a name is held by a file.
bool isInDownloadFolder(const QString& path)
{
    const QString root = KUtils::getTempSpaceRootDir();
    const QString userId = KUtils::getUserId();
    if (root.isEmpty() || userId.isEmpty())
        return false;
    const QString folder = QFileInfo(root + userId).canonicalFilePath();
    return !folder.isEmpty()
           && QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath() == folder;
}

} // namespace

bool KTransferTask::ReservedFile::isHeld() const
{
    return !released && isInDownloadFolder(path)
           && KRelvane::FileIdentity::ofEmptyFile(path) == file;
}

/// The first free one of "a.txt", "a(1).txt" and so on, made as an empty file to keep it ours.
QString KTransferTask::reserveFreePath(const QString& msgId, const QString& path)
{
    const QFileInfo wanted(path);
    QFileInfo candidate = wanted;
    for (int n = 1; candidate.exists() || candidate.isSymLink(); ++n)
        candidate.setFile(wanted.dir(), KRelvane::localFileName(wanted.fileName(), n));
    const QString free = candidate.filePath();
    forgetReservedFile(msgId);
    // Only a file that this made is ours. Elsewhere than in the download folder the name is only
    // chosen, so that nothing is left behind there.
    if (!isInDownloadFolder(free) || !QFile(free).open(QIODevice::ReadWrite | QIODevice::NewOnly))
        return free;
    if (const auto file = KRelvane::FileIdentity::ofEmptyFile(free)) {
        m_reservedFiles.insert(msgId, {.path = free, .file = *file});
        KUtils::setReservedName(KUtils::getUserId(), msgId, {.path = free, .file = *file});
    }
    return free;
}

KTransferTask::ReservedFile* KTransferTask::reservedFile(const QString& msgId)
{
    auto reserved = m_reservedFiles.find(msgId);
    if (reserved != m_reservedFiles.end())
        return &*reserved;
    const auto kept = KUtils::getReservedName(KUtils::getUserId(), msgId);
    if (!kept)
        return nullptr;
    return &*m_reservedFiles.insert(msgId, {.path = kept->path, .file = kept->file});
}

bool KTransferTask::holdsReservedFile(const QString& msgId, const QString& path)
{
    const ReservedFile* reserved = reservedFile(msgId);
    return reserved && reserved->path == path && reserved->isHeld();
}

void KTransferTask::forgetReservedFile(const QString& msgId)
{
    m_reservedFiles.remove(msgId);
    // Most messages have none, and clearing all asks for each: what is not there is not written.
    const QString userId = KUtils::getUserId();
    if (KUtils::getReservedName(userId, msgId))
        KUtils::removeReservedName(userId, msgId);
}

bool KTransferTask::isReleased(const QString& msgId, const QString& path) const
{
    const auto reserved = m_reservedFiles.constFind(msgId);
    return reserved != m_reservedFiles.constEnd() && reserved->released && reserved->path == path;
}

/// Removes the file only while it is the empty one that we made: no byte, nor any other file, is
/// ever lost with it.
void KTransferTask::releaseReservedFile(const QString& msgId)
{
    ReservedFile* reserved = reservedFile(msgId);
    if (!reserved || reserved->released)
        return;
    if (!reserved->isHeld() || !QFile::remove(reserved->path))
        return forgetReservedFile(msgId);
    // Another download may take the name now, so the next try of this one must reserve it again.
    reserved->released = true;
    KUtils::removeReservedName(KUtils::getUserId(), msgId);
}

/// For a message that is deleted: only what was reserved for it, in this run or an earlier one, is
/// given back.
void KTransferTask::releaseReservedFile(const Msg::KMsg& msg)
{
    const QString msgId = QString::number(msg.msgId);
    if (const ReservedFile* reserved = reservedFile(msgId); reserved && reserved->isHeld())
        QFile::remove(reserved->path);
    forgetReservedFile(msgId);
}

void KTransferTask::autoDownloadOpenFileFromMsgId(const QString& msgId, bool openIfExists)
{
    KUtils::logInfo(QString("msgId:%1").arg(msgId));
    if (msgId.toULongLong() == 0) {
        KUtils::logWarning("msgId is 0");
        return;
    }
    if (!KRelvaneMgr::instance()) {
        KUtils::logWarning("KRelvaneMgr::instance is null");
        return;
    }
    const std::optional<Msg::KMsg> msg = StoredMsgs::find(msgId);
    if (!msg) {
        KUtils::logWarning("syncQueryMsg is false");
        return;
    }
    if (msg->fileId.isEmpty()) {
        KUtils::logWarning(QString("no file to download msgId:%1").arg(msgId));
        return;
    }

    QString path = msg->filePath;
    const bool uniqueName = path.isEmpty();
    if (uniqueName) {
        const QString dir = KUtils::makeDownloadDir();
        if (dir.isEmpty())
            return;
        path = dir + QDir::separator() + KRelvane::localFileName(msg->fileName);
    }
    // What this PC sent is the user's own file, which may have changed since: never replace it.
    const bool isOwnFile = msg->senderDeviceId == KUtils::getDeviceId();
    if (tempSpaceDownload(msgId, msg->fileId, QString::number(msg->fileSize), path, uniqueName,
                          openIfExists || isOwnFile)) {
        m_openAfterDownload.insert(msgId);
    }
}

bool KTransferTask::tempSpaceDownload(const QString& msgId, const QString& fileId,
                                      const QString& fileSize, const QString& path, bool uniqueName,
                                      bool openIfExists)
{
    if (!KUtils::cloudService()) {
        KUtils::logWarning(QString("cloudService is null msgId:%1").arg(msgId));
        return false;
    }

    if (m_transferRecords.contains(msgId)) {
        if (openIfExists) {
            m_openAfterDownload.insert(msgId);
            KUtils::logInfo(QString("file exists downloading msgId:%1").arg(msgId));
        } else {
            KUtils::logInfo(QString("file downloading msgId:%1").arg(msgId));
        }
        return false;
    }

    const Msg::KMsg msg = StoredMsgs::find(msgId).value_or(Msg::KMsg());
    const bool isTempSpaceFile = msg.type == KMsgType::TempSpaceFile;
    const bool hasOwnPath = isTempSpaceFile && !msg.filePath.isEmpty();
    const QString taskId = isTempSpaceFile ? msg.taskId : QString();
    QString target = hasOwnPath ? msg.filePath : path;

    // A file that merely has the name we would like to use belongs to someone else.
    const bool isMsgsFile = hasOwnPath || !uniqueName;
    if (openIfExists && isMsgsFile && QFileInfo::exists(target)
        && !isDownloadUnfinished(msgId, msg.state)) {
        KUtils::openLocalFile(target);
        KUtils::logInfo(QString("file exists open msgId:%1").arg(msgId));
        return false;
    }

    // The soft bus lets the empty file that holds the path when it is asked give way at the end, so
    // the message's own path is given only while nothing, or the file made for this download, is
    // there.
    const bool isTaken = QFileInfo::exists(target) || QFileInfo(target).isSymLink();
    if (!holdsReservedFile(msgId, target)
        && ((uniqueName && (taskId.isEmpty() || !hasOwnPath)) || isReleased(msgId, target)
            || (hasOwnPath && isTaken))) {
        target = reserveFreePath(msgId, target);
    }
    startDownload({.msgId = msgId,
                   .fileId = fileId,
                   .taskId = taskId,
                   .fileSize = fileSize.toLongLong(),
                   .path = target,
                   .type = KMsgType::TempSpaceFile,
                   .channelCount = 1,
                   .fileName = shortenedName(msg)},
                  msg.multiClientId);
    return true;
}

bool KTransferTask::isDownloadUnfinished(const QString& msgId, MsgState storedState) const
{
    if (m_downloadFinished.contains(msgId))
        return !m_downloadFinished.value(msgId);
    return storedState == MsgState::Downloading || storedState == MsgState::DownloadFailed
           || storedState == MsgState::Expired;
}

void KTransferTask::startDownload(const TransferRecord& record, quint64 clientId)
{
    addTransferRecord(record);
    m_downloadFinished.insert(record.msgId, false);
    emit sigDownloadStateChange(
        downloadState(TransferState::DownloadStarted, record.msgId, startKeys(record)));

    const auto progress = [this, msgId = record.msgId](qint64 taskId, const Report& report) {
        return onDownloadReport(msgId, taskId, report) ? CobLifeState::Alive : CobLifeState::Dead;
    };
    m_operation->downloadFile(record.taskId, record.path, record.fileSize, record.fileId, clientId,
                              progress);
}

/// True while the download goes on.
bool KTransferTask::onDownloadReport(const QString& msgId, qint64 taskId, const Report& report)
{
    const QString taskKey = QString::number(taskId);
    if (cancelIfDeleted(msgId, taskId) || !m_transferRecords.contains(msgId)
        || m_closedChannels.contains({msgId, taskKey, Channel::tempSpace})) {
        return false;
    }
    // A request that was refused, or never issued, has no task to tell of.
    if (!m_downloadMarks.contains(msgId) && taskId > 0) {
        m_downloadMarks.insert(msgId);
        TransferRecord& record = m_transferRecords[msgId];
        record.taskId = taskKey;
        QVariantMap keys = startKeys(record);
        keys[StateKey::taskId] = taskKey;
        emit sigDownloadStateChange(downloadState(TransferState::DownloadStarted, msgId, keys));
        stopIfAsked(msgId);
    }

    const TransferRecord record = m_transferRecords.value(msgId);
    switch (report.transferStatus) {
    case Status::Running:
        emit sigDownloadStateChange(
            progressMap(TransferState::DownloadProgress, msgId, record.type, Channel::tempSpace,
                        percentOf(report.outputFileSizeInByte, report.inputFileSizeInByte)));
        return true;
    case Status::Failed:
        KUtils::logInfo(QString("downTempSpace error msgId:%1 errorCode:%2")
                            .arg(msgId, QString::number(report.errorCode)),
                        downloadTag);
        emitDownloadError(msgId, report.errorCode == ErrorCode::fileExpired
                                     ? TransferError::TempSpace
                                     : TransferError::General);
        closeDownload(record);
        releaseReservedFile(msgId);
        return false;
    case Status::Paused:
    case Status::Cancelled:
        KUtils::logInfo(QString("downTempSpace pause or cancel msgId:%1 status:%2")
                            .arg(msgId, QString::number(toNumber(report.transferStatus))),
                        downloadTag);
        stopDownload(record);
        return false;
    case Status::Finished:
        finishDownload(record, report.outputFilePath);
        return false;
    default:
        return true;
    }
}

/// The soft bus takes another name than the one asked for when a file of the user's holds it.
void KTransferTask::finishDownload(const TransferRecord& record, const QString& outputPath)
{
    const QString path = outputPath.isEmpty() ? record.path : outputPath;
    KUtils::logInfo(QString("downTempSpace finish msgId:%1 fileId:%2 path:%3")
                        .arg(record.msgId, record.fileId, path),
                    downloadTag);
    m_downloadFinished.insert(record.msgId, true);
    emit sigDownloadStateChange(
        downloadState(TransferState::Finished, record.msgId, {{StateKey::path, path}}));
    closeDownload(record);
    forgetReservedFile(record.msgId);
    if (m_openAfterDownload.remove(record.msgId))
        KUtils::openLocalFile(path);
}

void KTransferTask::stopDownload(const TransferRecord& record)
{
    emit sigDownloadStateChange(downloadState(TransferState::Cancelled, record.msgId));
    closeDownload(record);
}

void KTransferTask::closeDownload(const TransferRecord& record)
{
    m_closedChannels.close({record.msgId, record.taskId, Channel::tempSpace});
    dropTransferRecord(record.msgId);
}

bool KTransferTask::cancelTempSpaceDownload(const QString& msgId)
{
    if (!KUtils::cloudService()) {
        KUtils::logWarning(QString("cloudService is null msgId:%1").arg(msgId));
        return false;
    }
    TransferRecord record;
    if (!findTransferRecord(msgId, &record) || !record.isDownload()) {
        KUtils::logWarning(QString("no found msgInfo msgId:%1").arg(msgId));
        return false;
    }
    if (knowsTaskId(record))
        pauseSendFile(record);
    else
        awaitTaskId(msgId, &KTransferTask::cancelTempSpaceDownload);
    return true;
}

void KTransferTask::emitDownloadError(const QString& msgId, TransferError error)
{
    emit sigDownloadStateChange({{StateKey::status, toNumber(TransferState::Failed)},
                                 {StateKey::msgId, msgId},
                                 {StateKey::error, toNumber(error)},
                                 {StateKey::channel, Channel::tempSpace}});
}
