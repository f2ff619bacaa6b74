#pragma once

#include <QString>

/// Hands files and pages to the host or the desktop to show, from any thread.
namespace KUtils {

/// Shows the file in the cloud disk; true when the host issued the request.
bool openCloudDisk(const QString& fileId);
bool openCloudFile(const QString& fileId);

void exploreToFile(const QString& path);

/// Opens a folder, or a file that the host deems safe; anything else is silently left alone.
void openLocalFile(const QString& path);

void openFeedback();

} // namespace KUtils
