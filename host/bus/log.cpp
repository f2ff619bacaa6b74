/*
 * Passes each line, converted to a wide string, to the SDK's logger under one fixed module name.
 */
#include "host/bus/log.h"

#include "sdk/app/logger.h"

namespace Bus {

namespace {
constexpr wchar_t moduleName[] = L"zvosoftbuscore";
}

void logInfo(const QString& line)
{
    KxLoggerLite::writeInfo(moduleName, line.toStdWString());
}

void logWarning(const QString& line)
{
    KxLoggerLite::writeWarning(moduleName, line.toStdWString());
}

} // namespace Bus
