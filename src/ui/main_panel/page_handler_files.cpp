#include "ui/main_panel/page_handler.h"

#include "manager/recent_file_proxy.h"
#include "manager/relvane_manager.h"
#include "sdk/runtime/dirs.h"
#include "sdk/runtime/json_helper.h"
#include "sdk/webview/js_object.h"
#include "ui/main_panel/panel_widget.h"
#include "ui/page_call.h"
#include "ui/page_events.h"
#include "ui/posted_msgs.h"
#include "utils/file_copy.h"
#include "utils/file_dialog.h"
#include "utils/log.h"
#include "utils/open.h"

#include <QFileInfo>
#include <QJsonArray>

namespace {

enum class OpenError { FileMissing = 1 };
enum class CopyResult { Done = 0, SourceMissing = 1, Failed = 2, EmptyName = 3 };

CopyResult copy(const QString& source, const QString& destination)
{
    const auto warned = [](const char* text, CopyResult result) {
        KUtils::logWarning(text, "KRelvaneJsHandle::copyFile");
        return result;
    };

    if (KUtils::isSameFile(source, destination))
        return warned("srcFileName == dstFileName", CopyResult::Done);
    if (source.isEmpty())
        return warned("src file name is empty", CopyResult::EmptyName);
    if (destination.isEmpty())
        return warned("dst file name is empty", CopyResult::EmptyName);
    if (!QFileInfo::exists(source))
        return warned("src file not exists", CopyResult::SourceMissing);
    if (!KUtils::copyFileAtomically(source, destination))
        return warned("file copy error", CopyResult::Failed);
    return CopyResult::Done;
}

QString uploadDialogResultToJson(const QStringList& paths)
{
    QJsonArray local;
    for (const QString& path : paths)
        local.append(QJsonObject{{"path", path}});
    return JsonHelper::convertQJsonToString({{"local", local}, {"cloud", QJsonArray()}});
}

} // namespace

void KRelvaneJsHandle::openLocalFile(KxWebViewJSContext& context)
{
    operateFile(context, KUtils::openLocalFile);
}

void KRelvaneJsHandle::openLocalLocation(KxWebViewJSContext& context)
{
    operateFile(context, KUtils::exploreToFile);
}

void KRelvaneJsHandle::operateFile(KxWebViewJSContext& context, void (*action)(const QString& path))
{
    PageCall call(context);
    const QString msgId = call.text("msgId");
    const QString path = zvolite::toNativeSeparators(call.text("path"));
    KUtils::logInfo(QString("msgId:%1 path:%2").arg(msgId, path));

    if (!QFileInfo::exists(path)) {
        PostedMsgs::setState(msgId, MsgState::LocalFileMissing);
        return call.fail(OpenError::FileMissing);
    }
    action(path);
    call.setResult(true);
}

void KRelvaneJsHandle::isFileExists(KxWebViewJSContext& context)
{
    PageCall call(context);
    call.setResult(QFileInfo::exists(call.text("path")));
}

void KRelvaneJsHandle::isFolder(KxWebViewJSContext& context)
{
    PageCall call(context);
    call.setResult(QFileInfo(call.text("path")).isDir());
}

void KRelvaneJsHandle::copyFile(KxWebViewJSContext& context)
{
    const PageCall call(context);
    const QString source = call.text("srcFileName");
    const QString destination = call.text("dstFileName");
    // A large file takes a while, in which both panels must go on. The kept context answers.
    KUtils::copyInBackground(
        this, [source, destination] { return toNumber(copy(source, destination)); },
        [this, context](int result) mutable {
            PageCall(context).setResult(result);
            if (KxWebViewAsynJSObject* page = jsObject())
                page->publishResult(context);
        });
}

void KRelvaneJsHandle::getRecentLocalFile(KxWebViewJSContext& context)
{
    PageCall call(context);
    const auto records = KcfdRecentFileProxy::instance()->recentRecords(
        RecordType::LocalDocuments, KRecentFileProxy::allRecords,
        call.arg("checkFileExist").toBool());

    QVariantList files;
    for (const RecordInfo& record : records) {
        files.append(QVariantMap{{"fileName", record.fileName},
                                 {"filePath", toPageBase64(record.filePath)},
                                 {"fileAccessTime", record.accessTime.toMSecsSinceEpoch()}});
    }
    if (!files.isEmpty())
        call.reply("files", files);
    call.setResult(!files.isEmpty());
}

// The two dialogs are modal, and the handler may be gone by the time one of them closes.

void KRelvaneJsHandle::showUploadDialog(KxWebViewJSContext& context)
{
    QMap<QString, QString> answer;
    const QStringList paths = KUtils::showUploadFileDialog(m_panel, &answer);

    QString openData = answer.value("BatchOpenData");
    if (openData.isEmpty() && !paths.isEmpty())
        openData = uploadDialogResultToJson(paths);
    PageCall(context).reply("openData", openData);
}

void KRelvaneJsHandle::showSaveAsFileDialog(KxWebViewJSContext& context)
{
    PageCall call(context);
    call.reply("path", KUtils::showSaveAsFileDialog(m_panel, call.text("fileName"),
                                                    call.text("isShowCloudTab")));
}

void KRelvaneJsHandle::onDragEnter(const QStringList& paths)
{
    QJsonArray targets;
    for (const QString& path : paths) {
        if (const QString target = KRelvaneMgr::resolveLinkPath(path); !target.isEmpty())
            targets.append(toPageBase64(target));
    }
    sendPageEvent(PageEvent::fileDrag, QJsonObject{{"data", targets}});
}
