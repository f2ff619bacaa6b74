/*
 * Turns file ids and paths into a cloud request, a host link or a call that shows them, and builds
 * the feedback page's address for the launcher. The functions keep no state, so they can be called
 * in any order.
 */
#include "utils/open.h"

#include "records/drel_types.h"
#include "sdk/app/core_application.h"
#include "sdk/app/domain_registry.h"
#include "sdk/app/telemetry.h"
#include "sdk/app/uri_opener.h"
#include "sdk/runtime/dirs.h"
#include "sdk/runtime/safe_open.h"
#include "utils/cloud_ipc.h"
#include "utils/host.h"
#include "utils/names.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace KUtils {

namespace {

QString percentEncoded(const QString& text)
{
    // "A&B" becomes "A%26B", so that a name or an id cannot end its own field in an address.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString feedbackUrl(const KDomainMgr& domains)
{
    const QStringList query{
        "app_type=client",
        "app_name=" + percentEncoded(QCoreApplication::applicationName()),
        "product_id=1000132",
        "product_name=" + percentEncoded(QCoreApplication::translate("KUtils", "Ulvex Relvane")),
        "app_dist=" + KDcInfoCDetail::getMC(),
        "app_guid=" + KDcInfoCDetail::getGuid(),
        "app_hdid=" + KDcInfoCDetail::getHdid2(),
        "app_version=" + KDcInfoCDetail::getVersion(),
        "tofeedback=true",
    };
    return domains.getDomainUrl("get") + "/feedback/pc?" + query.join('&');
}

} // namespace

bool openCloudDisk(const QString& fileId)
{
    ulvex::drel::OpenCloudDiskArg arg;
    arg.fileId = toStdString(fileId);
    arg.openFrom = moduleName;
    return !callCloudIpc(arg).isEmpty();
}

bool openCloudFile(const QString& fileId)
{
    // The id comes from another device, which must not get to add items to the link.
    return zvolite::gotoUri(
        QString("zvodrel:////type=open&fileid=%1/").arg(percentEncoded(fileId)));
}

void exploreToFile(const QString& path)
{
    zvort::ksafe::exploreTo(zvolite::toNativeSeparators(QFileInfo(path).absoluteFilePath()), true);
}

void openLocalFile(const QString& path)
{
    // Links are resolved before the check, so that the check and the opening both concern the file
    // that a link leads to.
    const QString target = QFileInfo(path).canonicalFilePath();
    // A folder is opened whatever the check says of it.
    if (zvort::ksafe::KProcess::checkLocalFileSafe(target) || QFileInfo(target).isDir())
        QDesktopServices::openUrl(QUrl::fromLocalFile(target));
}

void openFeedback()
{
    // Without the domain registry there is no address to build, so nothing opens.
    const KDomainMgr* domains = KCoreApplication::services().domains;
    if (!domains)
        return;

    // Base64 hides the "?" and "&" of the feedback address from the plugin address that carries
    // it.
    const QString page = "plugin://pageBrowser?" + feedbackUrl(*domains).toUtf8().toBase64();
    zvort::ksafe::KProcess::StartDetach(zvort::dirs::launchExePath(),
                                        {"/solvarin", page, "/:showtofront"}, {});
}

} // namespace KUtils
