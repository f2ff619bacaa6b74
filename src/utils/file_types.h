#pragma once

#include <QStringList>

/// What kind of file a name stands for; the file itself is not looked at.
namespace KUtils {

bool isImageFile(const QString& path);

/// True when an entry of `supportedTypes` contains the file's suffix. Without entries, the suite's
/// own formats count.
bool isSupportedOfficeFile(const QString& path, const QStringList& supportedTypes);

} // namespace KUtils
