#pragma once

#include <QString>

namespace Modal {

/// Writes to the host's log under the component's own name, from any thread.
void log(const QString& line);

} // namespace Modal
