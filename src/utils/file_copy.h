#pragma once

#include <QString>

#include <functional>

class QObject;

namespace KUtils {

/// Whether both paths lead to one existing file, by whatever links or spellings.
bool isSameFile(const QString& first, const QString& second);

/// Replaces the destination only once the copy is whole; a failure leaves it as it was.
bool copyFileAtomically(const QString& source, const QString& destination);

/// Runs the copy on the module's copying thread, one copy after another in the order asked, and
/// hands its result to `done` on the GUI thread, unless `receiver` is gone by then. Called on the
/// GUI thread.
void copyInBackground(QObject* receiver, std::function<int()> copy,
                      std::function<void(int result)> done);

} // namespace KUtils
