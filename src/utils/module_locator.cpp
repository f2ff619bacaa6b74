/*
 * Looks for an add-on's library first in the folder that the host configures, then in the addons
 * folder under the frameworks. A candidate counts only when the library file exists and the
 * version.tag beside it has the required major version. The cloud module and the skin share these
 * steps but differ in when they take the second look. cloudModuleFilePath and
 * resolveCloudSkinProxyGetter keep what their search gave, even an empty path, for the rest of the
 * process.
 */
#include "utils/module_locator.h"

#include "sdk/app/core_application.h"
#include "sdk/app/plugin_manager.h"
#include "sdk/runtime/dirs.h"
#include "sdk/runtime/library.h"

#include <QDir>

using KUlvexCloudModuleUtils::ModuleVersion;

namespace {

constexpr char cloudModuleName[] = "zvoulvexcloudmodule";
constexpr char skinModuleName[] = "zvoulvexcloudskin";
constexpr ModuleVersion requiredVersion{1, 0, 0};

QString configuredDir(const QString& name)
{
    // The plug-in manager may be absent, and is asked only when the configuration names no folder.
    QString dir = kpluginconfig::getPluginPath(name, {});
    const KPluginManager* plugins = KCoreApplication::services().plugins;
    if (dir.isEmpty() && plugins)
        dir = plugins->getPluginPath(name, true);
    return QDir::toNativeSeparators(dir);
}

QString addonsDir(const QString& name)
{
    return QString("%1/addons/%2").arg(zvort::dirs::frameworks({}), name);
}

bool isInsideInstallation(const QString& dir)
{
    return dir.startsWith(zvort::dirs::officeInstallRoot());
}

QString libraryIn(const QString& dir, const QString& libFile, const ModuleVersion& required)
{
    const QString path = dir + QDir::separator() + libFile;
    // An empty folder is refused first: the joined path would start at the file system's root, and
    // QDir would read the tag from the working folder.
    const bool usable = !dir.isEmpty() && QFileInfo::exists(path)
                        && KUlvexCloudModuleUtils::readModuleVersion(dir).matches(required);
    return usable ? path : QString();
}

QString findCloudModulePath()
{
    using namespace KUlvexCloudModuleUtils;
    const QString path =
        validateModuleDir(preferredModuleDir(cloudModuleName), cloudModuleLibName());
    // No second look when the configured folder lies inside the installation: preferredModuleDir
    // has then already chosen between it and the addons folder.
    if (path.isEmpty() && !isInsideInstallation(configuredDir(cloudModuleName)))
        return validateModuleDir(addonsDir(cloudModuleName), cloudModuleLibName());
    return path;
}

} // namespace

namespace KUlvexCloudModuleUtils {

ModuleVersion ModuleVersion::parse(const QString& text)
{
    const QStringList pieces = text.split('.', Qt::SkipEmptyParts);
    if (pieces.size() != 3)
        return {};
    return {pieces[0].toUInt(), pieces[1].toUInt(), pieces[2].toUInt()};
}

ModuleVersion readModuleVersion(const QString& dir)
{
    QFile tag(QDir(dir).filePath("version.tag"));
    // Without a readable tag the version is 0.0.0, which does not match requiredVersion.
    if (!tag.open(QIODevice::ReadOnly))
        return {};
    return ModuleVersion::parse(QString::fromUtf8(tag.readLine()));
}

QString validateModuleDir(const QString& dir, const QString& libFile)
{
    return libraryIn(dir, libFile, requiredVersion);
}

QString preferredModuleDir(const QString& name)
{
    const QString dir = configuredDir(name);
    // True only with the configured folder inside the installation and the frameworks outside it.
    // With both inside, the configured folder stands.
    const bool keptApart = !dir.isEmpty() && isInsideInstallation(dir)
                           && !isInsideInstallation(zvort::dirs::frameworks({}));
    return keptApart ? addonsDir(name) : dir;
}

QString cloudModuleFilePath()
{
    static const QString path = findCloudModulePath();
    return path;
}

QString cloudModuleDir()
{
    const QString path = cloudModuleFilePath();
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

QString cloudModuleLibName()
{
    return zvort::getLibFileName(cloudModuleName);
}

} // namespace KUlvexCloudModuleUtils

QString findCloudSkinModulePath(const QString& name, const QString& libName,
                                const ModuleVersion& required)
{
    const QString dir = KUlvexCloudModuleUtils::preferredModuleDir(name);
    if (dir.isEmpty() && !KCoreApplication::services().plugins)
        return {};

    const QString libFile = zvort::getLibFileName(libName);
    const QString path = libraryIn(dir, libFile, required);
    // Skipped when the folder just tried was already under the frameworks, as one moved there by
    // preferredModuleDir is.
    if (path.isEmpty() && !dir.startsWith(zvort::dirs::frameworks({})))
        return libraryIn(addonsDir(name), libFile, required);
    return path;
}

CloudSkinProxyGetter* resolveCloudSkinProxyGetter()
{
    // A skin that the process has already loaded is used as it is, without a search.
    zvort::Library library = zvort::Library::findLoaded(skinModuleName);
    if (!library) {
        static const QString path =
            findCloudSkinModulePath(skinModuleName, skinModuleName, requiredVersion);
        library = zvort::Library::load(path);
    }
    return library.resolve<CloudSkinProxyGetter>("getUlvexCloudSkinProxy");
}

KCloudSkinProxy* getCloudSkinProxy()
{
    CloudSkinProxyGetter* getter = resolveCloudSkinProxyGetter();
    return getter ? getter() : nullptr;
}
