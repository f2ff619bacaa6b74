#pragma once

#include <QString>

namespace KxUserAgentUtil {
/// How the suite introduces itself to its web services, in Base64.
QString getBase64UserAgent();
} // namespace KxUserAgentUtil
