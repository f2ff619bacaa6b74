#pragma once

#include <QString>

namespace zvolite {
/// The host name of a web address, in lower case; empty when the address has none.
QString getDomainFromUrl(const QString& url);
} // namespace zvolite
