#pragma once

#include <QString>

/// The suite's folders, as its host names them. A folder that is not known is empty text.
namespace zvort::dirs {

struct Layout
{
    QString installRoot;
    QString frameworks; ///< Its folder "addons" holds one folder for each add-on.
    QString launchExe;
    QString documents;
    QString settings;
    QString locks; ///< Holds the named mutexes.
};

/// Not synchronised: the host calls it before it loads any add-on.
void setLayout(const Layout& layout);
const Layout& layout();

QString officeInstallRoot();
QString frameworks(const QString& subfolder);
QString launchExePath();
QString documents(bool create);

/// The folder of a plug-in's resources: its add-on folder or, for a plug-in that is installed
/// elsewhere, the folder of the library that holds `moduleAddress`.
QString resources(const QString& plugin, const void* moduleAddress);

} // namespace zvort::dirs

namespace kpluginconfig {
/// The add-on folder of that name, or `fallback` when there is none.
QString getPluginPath(const QString& name, const QString& fallback);
} // namespace kpluginconfig

namespace zvolite {
/// Creates the folder with its missing parents; true when it exists afterwards.
bool makePath(const QString& path);
QString toNativeSeparators(const QString& path);
} // namespace zvolite
