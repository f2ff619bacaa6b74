#pragma once

#include <QString>

#include <string>

/// Where the host keeps its log; written from any thread.
class KLogSink
{
public:
    enum class Level { Info, Warning };

    virtual ~KLogSink() = default;
    virtual void write(Level level, const QString& module, const QString& line) = 0;
};

namespace KxLoggerLite {
void writeInfo(const std::wstring& module, const std::wstring& line);
void writeWarning(const std::wstring& module, const std::wstring& line);
} // namespace KxLoggerLite

namespace KxLogger {
using KxLoggerLite::writeInfo;
}
