#include "ui/main_panel/page_handler.h"

#include "manager/relvane_manager.h"
#include "records/peer_file_name.h"
#include "store/msg_update.h"
#include "ui/page_call.h"
#include "ui/page_events.h"
#include "ui/posted_msgs.h"
#include "utils/cloud_ipc.h"
#include "utils/host.h"
#include "utils/log.h"
#include "utils/names.h"
#include "utils/open.h"
#include "utils/paths.h"
#include "utils/system.h"

#include <QRegularExpression>

namespace {

enum class DownloadError { NoFolder = 1, MissingArgument = 2, NetworkOffline = 3 };
enum class ThumbnailError { MissingArgument = 1, NetworkOffline = 3 };

/// What is wrong with the host's answer to a thumbnail request; empty when nothing is.
QString thumbnailProblem(const QString& msgId, bool success, const DrelIpcResult& result)
{
    if (!success || result.state != 0) {
        return QString("request error msgId:%1 success:%2 state:%3")
            .arg(msgId, QString::number(success), QString::number(result.state));
    }
    if (result.values.isEmpty())
        return QString("request error resultMap is null msgId:%1").arg(msgId);

    static const QRegularExpression leadingZero(R"(^\s*[+-]?0+(?!\d))");
    const QString errorCode = result.values["errorCode"];
    if (!errorCode.contains(leadingZero))
        return QString("request error msgId:%1 errorCode:%2").arg(msgId, errorCode);
    if (result.values["thumbnailPath"].isEmpty())
        return QString("thumbnailPath is empty msgId:%1").arg(msgId);
    return {};
}

} // namespace

void KRelvaneJsHandle::tempSpaceDownload(KxWebViewJSContext& context)
{
    PageCall call(context);
    const QString msgId = call.text("msgId");
    const QString fileId = call.text("fileId");
    const QString fileSize = call.text("fileSize");
    const QString fileName = call.text("fileName");
    QString target = call.text("filePath");
    KUtils::logInfo(QString("argInfo msgId:%1 fileId:%2 fileSize:%3 fileName:%4 filePath:%5")
                        .arg(msgId, fileId, fileSize, fileName, target));

    if (msgId.isEmpty() || fileId.isEmpty() || fileSize.isEmpty() || fileName.isEmpty()) {
        KUtils::logWarning("arg is null");
        return call.fail(DownloadError::MissingArgument);
    }
    if (KUtils::isNetworkOffline()) {
        KUtils::logWarning("network offline");
        return call.fail(DownloadError::NetworkOffline);
    }

    // A target that the user chose may be replaced; one named by the sender may not.
    const bool uniqueName = target.isEmpty();
    if (uniqueName) {
        const QString folder = KUtils::makeDownloadDir();
        if (folder.isEmpty())
            return call.fail(DownloadError::NoFolder);
        target = folder + '/' + KRelvane::localFileName(fileName);
    }

    KTransferTask* engine = KRelvaneMgr::transferTask();
    if (engine)
        engine->invokeTempSpaceDownload(msgId, fileId, fileSize, target, uniqueName);
    call.setResult(engine != nullptr);
}

void KRelvaneJsHandle::cancelTempSpaceDownload(KxWebViewJSContext& context)
{
    PageCall call(context);
    const QString msgId = call.text("msgId");
    KUtils::logInfo(QString("argInfo msgId:%1").arg(msgId));

    KTransferTask* engine = KRelvaneMgr::transferTask();
    if (engine)
        engine->invokeCancelTempSpaceDownload(msgId);
    call.setResult(engine != nullptr);
}

void KRelvaneJsHandle::tempSpaceDownloadThumbnail(KxWebViewJSContext& context)
{
    PageCall call(context);
    const QString msgId = call.text("msgId");
    const QString fileId = call.text("fileId");
    const QString maxEdge = call.text("maxEdge");
    KUtils::logInfo(QString("argInfo msgId:%1 fileId:%2 maxEdge:%3").arg(msgId, fileId, maxEdge));

    if (!KUtils::cloudService()) {
        KUtils::logWarning("cloudService is null");
        return call.setResult(false);
    }
    if (msgId.isEmpty() || fileId.isEmpty() || maxEdge.isEmpty()) {
        KUtils::logWarning("arg is null");
        return call.fail(ThumbnailError::MissingArgument);
    }
    if (KUtils::isNetworkOffline()) {
        KUtils::logWarning("network offline");
        return call.fail(ThumbnailError::NetworkOffline);
    }

    const QString requestId = KUtils::callCloudIpc(
        "downloadThumbnailFromTempStore",
        {{"fileId", fileId}, {"maxEdge", maxEdge}, {"businessSource", KUtils::sourceName}}, this,
        "onDownloadThumbnailCallBack");
    if (!requestId.isEmpty())
        m_pendingThumbnails.insert(requestId, msgId);
    call.setResult(!requestId.isEmpty());
}

void KRelvaneJsHandle::onDownloadThumbnailCallBack(bool success, const QString& requestId,
                                                   const DrelIpcResult& result)
{
    if (!m_pendingThumbnails.contains(requestId)) {
        KUtils::logWarning("no found request");
        return;
    }

    const QString msgId = m_pendingThumbnails.take(requestId);
    if (const QString problem = thumbnailProblem(msgId, success, result); !problem.isEmpty()) {
        KUtils::logWarning(problem);
        return sendThumbnailResult(msgId, {});
    }

    const QString path = result.values["thumbnailPath"];
    PostedMsgs::update(msgId, {{KRelvane::MsgField::thumbnailPath, path}});
    sendThumbnailResult(msgId, path);
}

/// An empty path reports a failure.
void KRelvaneJsHandle::sendThumbnailResult(const QString& msgId, const QString& path)
{
    QJsonObject payload{{"msgId", msgId}, {"error", path.isEmpty() ? 1 : 0}};
    if (!path.isEmpty())
        payload["path"] = path;
    sendPageEvent(PageEvent::thumbnailResult, payload);
}

void KRelvaneJsHandle::openTempSpaceFolder(KxWebViewJSContext& context)
{
    const QString folder = KUtils::makeDownloadDir();
    if (!folder.isEmpty())
        KUtils::openLocalFile(folder);
    PageCall(context).setResult(!folder.isEmpty());
}

void KRelvaneJsHandle::cleanTempSpace(KxWebViewJSContext& context)
{
    if (!KUtils::cloudService())
        KUtils::logWarning("cloudService is null");
    const QString requestId =
        KUtils::callCloudIpc("cleanTempStore", {{"businessSource", KUtils::sourceName}});
    PageCall(context).setResult(!requestId.isEmpty());
}
