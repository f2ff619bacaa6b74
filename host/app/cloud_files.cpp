/*
 * Connects cloud calls and links to the transfers, which do the work and report through a callback
 * with a path and a problem. Calls that wait for an answer get the outcome as a state; for the
 * others the user is told in a dialog. A link to a cloud file is fetched first and opened only
 * after a check, while a web address goes to the desktop directly. Opening is passed to the GUI
 * thread, so the callbacks may run on another.
 */
#include "host/app/cloud_files.h"

#include "host/app/cloud_service.h"
#include "host/app/dialogs.h"
#include "host/bus/request.h"
#include "host/bus/transfer/transfers.h"
#include "sdk/runtime/safe_open.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

namespace Host {

namespace {

using Done = Bus::Transfers::Done;

constexpr char noCloudDisk[] = "This installation has no cloud disk";

void openOnDesktop(const QUrl& url)
{
    // Runs at once if the caller is on the GUI thread, and is queued there otherwise. The address
    // is captured by value because the caller may be gone by then.
    QMetaObject::invokeMethod(qApp, [url] { QDesktopServices::openUrl(url); });
}

void openIfSafe(const QString& path)
{
    // A file that fails the check stays where it was saved, and the message gives its path so that
    // the user can still find it.
    if (zvort::ksafe::KProcess::checkLocalFileSafe(path))
        openOnDesktop(QUrl::fromLocalFile(path));
    else
        Dialogs::showMessage("The file was not opened",
                             "Relvane does not open files that could run a program.",
                             QString("It is saved as %1").arg(path));
}

/// For the errands whose caller waits for no answer, so that only the host can tell the user.
Done orTellUser(const QString& title, std::function<void(const QString& path)> onSuccess)
{
    // An empty problem means success. On failure the title serves twice, as the caption and, with
    // a full stop, as the first sentence, so it must read as a sentence.
    return [title, onSuccess = std::move(onSuccess)](const QString& path, const QString& problem) {
        if (problem.isEmpty())
            onSuccess(path);
        else
            Dialogs::showMessage(title, title + '.', problem);
    };
}

void fetch(Bus::Transfers& transfers, const QString& fileId,
           std::function<void(const QString& path)> use)
{
    transfers.fetchCloudFile(fileId, orTellUser("The file could not be fetched", std::move(use)));
}

int stateOf(const QString& problem)
{
    return problem.isEmpty() ? SoftBus::Error::Success
                             : static_cast<int>(Bus::Failure::ServerError);
}

} // namespace

void serveCloudFiles(Bus::Transfers& transfers, CloudService& cloud)
{
    cloud.serve("downloadThumbnailFromTempStore", [&transfers](const IpcCall& call) {
        const auto done = [call](const QString& path, const QString& problem) {
            // The state goes out twice, as the state of the answer and as text under "errorCode".
            // Both come from the same problem, so they agree.
            call.answer(stateOf(problem), {{"errorCode", QString::number(stateOf(problem))},
                                           {"thumbnailPath", path}});
        };
        transfers.makeThumbnail(call.argument("fileId"), call.argument("maxEdge").toInt(), done);
    });
    cloud.serve("creteRelvaneCloudFolder", [&transfers](const IpcCall& call) {
        // The path of the folder is dropped here, as the caller gets only the state.
        transfers.createCloudFolder(
            [call](const QString&, const QString& problem) { call.answer(stateOf(problem)); });
    });
    cloud.serve("cleanTempStore", [&transfers](const IpcCall&) {
        transfers.cleanTempSpace(
            orTellUser("The temporary space could not be cleared", [](const QString&) {
                Dialogs::showMessage("The temporary space is clear",
                                     "Files that waited there for your devices are gone.");
            }));
    });
    // There is no cloud disk to show, so the user sees the local copy and is told so.
    cloud.serve("openCloudDisk", [&transfers](const IpcCall& call) {
        fetch(transfers, call.argument("fileId"), [](const QString& path) {
            zvort::ksafe::exploreTo(path, true);
            Dialogs::showMessage(noCloudDisk, "The file manager shows the file from your cloud.",
                                 QString("It has been fetched into %1").arg(path));
        });
    });
    cloud.serve("openVirtualCloudDisk", [&transfers](const IpcCall&) {
        transfers.createCloudFolder(
            orTellUser("The cloud folder could not be opened", [](const QString& path) {
                openOnDesktop(QUrl::fromLocalFile(path));
                Dialogs::showMessage(noCloudDisk,
                                     "The file manager shows the folder into which files from "
                                     "your cloud are fetched.",
                                     path);
            }));
    });
}

bool openLink(Bus::Transfers& transfers, const QString& link)
{
    const QRegularExpression cloudFile(R"(\Azvodrel:////type=open&fileid=([^/&]+)/\z)");
    if (const auto match = cloudFile.match(link); match.hasMatch()) {
        fetch(transfers, QUrl::fromPercentEncoding(match.captured(1).toUtf8()), openIfSafe);
        // True means that the link was recognised. The fetch may still fail later, and the user
        // then sees a dialog.
        return true;
    }
    const QUrl url(link);
    if (url.scheme() != "https" && url.scheme() != "http")
        return false;
    openOnDesktop(url);
    return true;
}

} // namespace Host
