#pragma once

#include <QString>

namespace KRelvane {

/// A file name that came from another device, made safe to join to a local folder.
///
/// Only the last component is kept, whichever kind of slash the peer uses. A name that is then
/// empty, "." or ".." becomes "unnamed".
QString safePeerFileName(const QString& name);

} // namespace KRelvane
