#include "ui/main_panel/page_handler.h"

#include "records/drel_types.h"
#include "ui/page_call.h"
#include "utils/cloud_ipc.h"
#include "utils/host.h"
#include "utils/limit_notices.h"
#include "utils/log.h"
#include "utils/names.h"
#include "utils/open.h"

void KRelvaneJsHandle::openCloudFile(KxWebViewJSContext& context)
{
    PageCall call(context);
    const QString fileId = call.text("fileId");
    KUtils::logInfo(QString("fileId:%1").arg(fileId));
    call.setResult(KUtils::openCloudFile(fileId));
}

void KRelvaneJsHandle::openCloudLocation(KxWebViewJSContext& context)
{
    PageCall call(context);
    const QString fileId = call.text("fileId");
    KUtils::logInfo(QString("fileId:%1").arg(fileId));
    call.setResult(KUtils::openCloudDisk(fileId));
}

void KRelvaneJsHandle::openRelvaneCloudDisk(KxWebViewJSContext&)
{
    ulvex::drel::OpenVirtualCloudDiskArg arg;
    arg.userId = KUtils::toStdString(KUtils::getUserId());
    arg.openFrom = KUtils::moduleName;
    arg.cloudPath = KUtils::toStdString(tr("application relvane"));
    arg.createWhenNoExists = true;
    arg.__set_entryIdentifier("entry:relvane");
    KUtils::callCloudIpc(arg);
}

void KRelvaneJsHandle::creteRelvaneCloudFolder(KxWebViewJSContext& context)
{
    if (!KUtils::cloudService())
        KUtils::logWarning("cloudService is null");

    // The cloud separates folders by a backslash on every platform.
    const QString cloudPath = QString("%1\\%2").arg(tr("My Cloud"), tr("application relvane"));
    const QString requestId = KUtils::callCloudIpc(
        "creteRelvaneCloudFolder", {{"cloudPath", cloudPath}}, this, "onCreteRelvaneCloudFolder");
    PageCall(context).setResult(!requestId.isEmpty());
}

void KRelvaneJsHandle::onCreteRelvaneCloudFolder(bool success, const QString& /*requestId*/,
                                                 const DrelIpcResult& result)
{
    KUtils::logWarning(QString("request error success:%1 state:%2").arg(success).arg(result.state));
}

void KRelvaneJsHandle::showFileSizeLimitPane(KxWebViewJSContext& context)
{
    PageCall call(context);
    KUtils::showFileSizeLimitDlg(call.text("path"), call.text("taskId"),
                                 call.arg("fileSize").toLongLong());
    call.setResult(true);
}

void KRelvaneJsHandle::showCloudSpaceFullPane(KxWebViewJSContext& context)
{
    PageCall call(context);
    KUtils::showSpaceFullDlg(call.text("path"), call.text("taskId"));
    call.setResult(true);
}
