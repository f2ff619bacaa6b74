#pragma once

#include <QString>

namespace Bus {

class Connection;
class StopSignal;

// Both block, throw what attempt() catches, and return the path of a file inside the folder.

/// Copies a cloud file under its own name or a numbered one. A copy that is already there, and
/// still the same, is not fetched again.
QString fetchCloudCopy(const Connection& connection, const QString& fileId, const QString& folder,
                       const StopSignal& stop);

/// Makes a picture of the temporary space no wider and no taller than `maxEdge`.
QString fetchThumbnail(const Connection& connection, const QString& fileId, int maxEdge,
                       const QString& folder, const StopSignal& stop);

} // namespace Bus
