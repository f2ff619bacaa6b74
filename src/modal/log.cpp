#include "modal/log.h"

#include "sdk/app/logger.h"

namespace Modal {

void log(const QString& line)
{
    KxLogger::writeInfo(L"KxWindowModal", line.toStdWString());
}

} // namespace Modal
