/*
 * Builds the module's paths from folders that the runtime names, and makes or removes folders. An
 * empty root passes through the helper "inside" as an empty path, so callers need to test only the
 * end result.
 */
#include "utils/paths.h"

#include "sdk/runtime/dirs.h"
#include "utils/host.h"
#include "utils/log.h"
#include "utils/names.h"

#include <QDir>

#include <mutex>

namespace KUtils {

namespace {

/// A place that is looked up until it is found, and stays the same from then on.
class CachedPlace
{
public:
    template<typename LookUp>
    QString get(LookUp lookUp)
    {
        // Held during the lookup too, so that threads do not look up the same place at once. For
        // that reason lookUp must not ask this place again.
        const std::lock_guard lock(m_mutex);
        if (m_path.isEmpty())
            m_path = lookUp();
        return m_path;
    }

private:
    std::mutex m_mutex;
    QString m_path;
};

QString inside(const QString& folder, const QString& relative)
{
    // Without the test, an empty folder would give a path from the file system's root, such as
    // "/mui/default/html/index.html".
    return folder.isEmpty() ? QString() : folder + '/' + relative;
}

} // namespace

QString getResourcesDir()
{
    static CachedPlace place;
    return place.get([] { return zvort::dirs::resources(moduleName, &place); });
}

QString getPanelHtmlPath()
{
    return inside(getResourcesDir(), "mui/default/html/index.html");
}

QString getSendMyDeviceHtmlPath()
{
    return inside(getResourcesDir(), "mui/default/html/index.html#/send");
}

QString getDesktopShortcutIconPath()
{
    return inside(getResourcesDir(), "mui/default/html/img/desktop-shortcut.ico");
}

QString getLauncherPath()
{
    // The root "/opt/office" gives "/opt/zvolaunch". No root gives empty text, which is no file,
    // so the fallback is used.
    const QString launcher =
        QDir::cleanPath(inside(zvort::dirs::officeInstallRoot(), "../zvolaunch"));
    return QFileInfo(launcher).isFile() ? launcher : zvort::dirs::launchExePath();
}

QString getTempSpaceRootDir()
{
    static CachedPlace place;
    return place.get([] { return inside(zvort::dirs::documents(false), "Ulvex/"); });
}

QString makeDownloadDir(std::source_location caller)
{
    const QString root = getTempSpaceRootDir();
    // An empty id has to stop the work below, since root + userId would then be the root of all
    // users' folders.
    const QString userId = getUserId();
    if (root.isEmpty())
        logWarning("temp space path is null", caller);
    else if (userId.isEmpty())
        logWarning("userId is null", caller);
    else if (!zvolite::makePath(root + userId))
        logWarning("cannot create the temp space folder", caller);
    else
        return root + userId;
    return {};
}

bool removeDirRecursively(const QString& dir)
{
    // QDir takes an empty path for the working folder.
    if (dir.isEmpty())
        return false;

    // cleanPath drops a trailing slash, with which a link would be taken for the folder behind it.
    const QFileInfo folder(QDir::cleanPath(dir));
    if (folder.isSymLink())
        return QFile::remove(folder.filePath());
    if (!folder.isDir())
        return true;

    const auto entries =
        QDir(dir).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // isDir also holds for a link to a folder; the nested call then removes just the link.
        if (entry.isDir())
            removeDirRecursively(entry.filePath());
        else
            QFile::remove(entry.filePath());
    }
    // rmdir takes only an empty folder, so an entry that is still there makes the result false.
    return QDir().rmdir(dir);
}

} // namespace KUtils
