#include "sdk/app/logger.h"

#include "sdk/app/core_application.h"

namespace {

void write(KLogSink::Level level, const std::wstring& module, const std::wstring& line)
{
    if (KLogSink* sink = KCoreApplication::services().log)
        sink->write(level, QString::fromStdWString(module), QString::fromStdWString(line));
}

} // namespace

void KxLoggerLite::writeInfo(const std::wstring& module, const std::wstring& line)
{
    write(KLogSink::Level::Info, module, line);
}

void KxLoggerLite::writeWarning(const std::wstring& module, const std::wstring& line)
{
    write(KLogSink::Level::Warning, module, line);
}
