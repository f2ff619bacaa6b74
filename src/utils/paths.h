#pragma once

#include <QString>

#include <source_location>

/// Where the module's files are, from any thread. A place that the host cannot name is empty text.
namespace KUtils {

QString getResourcesDir();
QString getPanelHtmlPath();
/// The page's path followed by a fragment, so not a file name.
QString getSendMyDeviceHtmlPath();
QString getDesktopShortcutIconPath();
QString getLauncherPath();

/// Ends with a separator; each user's downloads go into a folder named by the user id.
QString getTempSpaceRootDir();
/// The signed-in user's folder in there, created when missing. When the result is empty, the reason
/// has been logged in the caller's name.
QString makeDownloadDir(std::source_location caller = std::source_location::current());

/// True when the folder is gone. Links are removed, never followed. Hidden files are left alone,
/// and so are the folders that hold them.
bool removeDirRecursively(const QString& dir);

} // namespace KUtils
