#pragma once

#include <QString>

namespace Bus {

/// The name by which a file is known to the server and to the other devices.
QString newFileId();

/// File ids come from other devices and end up in paths and subjects, so check them first.
bool isFileId(const QString& text);

/// Where a file with a name chosen by another device may go inside the folder: "a.txt" for
/// number 0, "a(1).txt" for number 1, and so on.
QString numberedPath(const QString& folder, const QString& peerName, int number);

} // namespace Bus
