#pragma once

#include <QString>

/// Has the host tell the user why the cloud does not take a file; callable from any thread.
namespace KUtils {

void showFileSizeLimitDlg(const QString& path, const QString& taskId, qint64 fileSize);
void showSpaceFullDlg(const QString& path, const QString& taskId);

} // namespace KUtils
