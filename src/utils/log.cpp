#include "utils/log.h"

#include "sdk/app/logger.h"
#include "utils/names.h"

#include <QRegularExpression>

namespace KUtils {

namespace {

using Writer = void (*)(const std::wstring&, const std::wstring&);

void write(Writer writer, const QString& message, const QString& tag)
{
    static const std::wstring module = QString(moduleName).toStdWString();
    writer(module, QString("%1: %2").arg(tag, message).toStdWString());
}

/// The last two parts of the first qualified name that is followed by a parameter list. A lambda's
/// signature begins with that of the function around it, so it gets that function's tag.
QString tagOf(const std::source_location& caller)
{
    static const QRegularExpression qualifiedName(R"((\w+::)?~?\w+(?=\())");
    return qualifiedName.match(QLatin1String(caller.function_name())).captured();
}

} // namespace

void logInfo(const QString& message, const QString& tag)
{
    write(KxLoggerLite::writeInfo, message, tag);
}

void logWarning(const QString& message, const QString& tag)
{
    write(KxLoggerLite::writeWarning, message, tag);
}

void logInfo(const QString& message, std::source_location caller)
{
    logInfo(message, tagOf(caller));
}

void logWarning(const QString& message, std::source_location caller)
{
    logWarning(message, tagOf(caller));
}

} // namespace KUtils
