#pragma once

#include <QString>

namespace Bus {

/// Write to the host's log, from any thread.
void logInfo(const QString& line);
void logWarning(const QString& line);

} // namespace Bus
