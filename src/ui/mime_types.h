#pragma once

#include <QString>

/// The type under which a file with that lower-case suffix is served to a page; "text/html" for a
/// suffix that is not known. Callable from any thread.
QString mimeTypeOfSuffix(const QString& suffix);
