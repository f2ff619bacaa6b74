#pragma once

#include <QString>

namespace KUtils {

/// Whether both paths lead to one existing file, by whatever links or spellings.
bool isSameFile(const QString& first, const QString& second);

/// Replaces the destination only once the copy is whole; a failure leaves it as it was.
bool copyFileAtomically(const QString& source, const QString& destination);

} // namespace KUtils
