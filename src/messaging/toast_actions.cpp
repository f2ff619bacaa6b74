#include "messaging/toast_actions.h"

#include "manager/relvane_manager.h"
#include "utils/log.h"
#include "utils/open.h"

using SoftBus::Protocol::ToastReason;

namespace KRelvane::ToastActions {

namespace {

void log(const QString& text)
{
    KUtils::logInfo(text, "KTransferSoftbussNotice::handleToastNotify");
}

void openPanel()
{
    if (KRelvaneMgr* manager = KRelvaneMgr::instance())
        manager->showRelvane("noticesys", {});
}

/// False when the message has no file to open.
bool openFile(const Msg::KMsg& msg)
{
    if (msg.fileId.isEmpty()) {
        if (msg.filePath.isEmpty())
            return false;
        KUtils::openLocalFile(msg.filePath);
        log(QString("filePath:%1").arg(msg.filePath));
    } else if (msg.type == KMsgType::CloudFile) {
        KUtils::openCloudFile(msg.fileId);
        log(QString("open cloudSpace fileId:%1").arg(msg.fileId));
    } else if (msg.type == KMsgType::TempSpaceFile) {
        if (KTransferTask* engine = KRelvaneMgr::transferTask())
            engine->invokeAutoDownloadOpenFileFromMsgId(QString::number(msg.msgId), true);
        openPanel();
        log(QString("open tempSpace fileId:%1").arg(msg.fileId));
    }
    return true;
}

void open(const QList<Msg::KMsg>& msgs, const KRelvaneStatistics& statistics)
{
    if (msgs.isEmpty())
        return;

    const Msg::KMsg& first = msgs.first();
    if (msgs.size() > 1 || (!first.text.isEmpty() && first.fileName.isEmpty())) {
        openPanel();
        statistics.reportNoticeClose(
            {{"result", "open"}, {"state", "filetransfer"}, {"fileid", first.fileId}});
        log("open filetransfer");
    } else if (openFile(first)) {
        statistics.reportNoticeClick("open", "openfile");
    }
}

void runAction(const EndedToast& toast, const KRelvaneStatistics& statistics)
{
    if (toast.reply.action == lookFile) {
        open(toast.msgs, statistics);
        statistics.reportNoticeDisplay("open", toast.secondsShown);
    } else if (toast.reply.action == ignore) {
        statistics.reportNoticeDisplay("cancel", toast.secondsShown);
        statistics.reportNoticeClick("cancel", {});
    } else if (toast.reply.action == openRelvane) {
        openPanel();
    }
}

} // namespace

void conclude(const EndedToast& toast)
{
    const KRelvaneStatistics* statistics = KRelvaneMgr::statistics();
    if (!statistics)
        return;

    switch (toast.reply.reason) {
    case ToastReason::ActionUsed:
        runAction(toast, *statistics);
        break;
    case ToastReason::ClosedByUser:
        statistics->reportNoticeDisplay("close", toast.secondsShown);
        statistics->reportNoticeClick("close", {});
        break;
    case ToastReason::ClosedOnRequest:
        statistics->reportNoticeDisplay(toast.closeReason, toast.secondsShown);
        break;
    case ToastReason::TimedOut:
        statistics->reportNoticeDisplay("timerunout", toast.secondsShown);
        break;
    default:
        statistics->reportNoticeDisplay("other", toast.secondsShown);
    }
}

} // namespace KRelvane::ToastActions
