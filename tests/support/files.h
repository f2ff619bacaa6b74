#pragma once

#include <QByteArray>
#include <QString>

namespace Testing {

/// Writes the file, with its missing folders, and returns its path.
QString writeFile(const QString& path, const QByteArray& content = {});

/// Empty when the file cannot be read.
QByteArray readFile(const QString& path);

/// A path inside the build folder, such as "bin/relvane-host".
QString builtPath(const QString& relative);

} // namespace Testing
