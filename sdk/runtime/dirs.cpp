#include "sdk/runtime/dirs.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace zvort::dirs {

namespace {
Layout currentLayout;
}

void setLayout(const Layout& layout)
{
    currentLayout = layout;
}

const Layout& layout()
{
    return currentLayout;
}

QString officeInstallRoot()
{
    return layout().installRoot;
}

QString frameworks(const QString& subfolder)
{
    const QString& root = layout().frameworks;
    return root.isEmpty() || subfolder.isEmpty() ? root : QDir(root).filePath(subfolder);
}

QString launchExePath()
{
    return layout().launchExe;
}

QString documents(bool create)
{
    if (create)
        zvolite::makePath(layout().documents);
    return layout().documents;
}

QString resources(const QString& plugin, const void* moduleAddress)
{
    Dl_info library{};
    const QString libraryDir = dladdr(moduleAddress, &library)
                                   ? QFileInfo(QFile::decodeName(library.dli_fname)).absolutePath()
                                   : QString();
    return kpluginconfig::getPluginPath(plugin, libraryDir);
}

} // namespace zvort::dirs

QString kpluginconfig::getPluginPath(const QString& name, const QString& fallback)
{
    const QString folder = zvort::dirs::frameworks("addons/" + name);
    return QFileInfo(folder).isDir() ? folder : fallback;
}

bool zvolite::makePath(const QString& path)
{
    return !path.isEmpty() && QDir().mkpath(path);
}

QString zvolite::toNativeSeparators(const QString& path)
{
    return QDir::toNativeSeparators(path);
}
