#pragma once

#include <QString>

#include <source_location>

/// The module's log, written from any thread. Each line reads "tag: message".
namespace KUtils {

void logInfo(const QString& message, const QString& tag);
void logWarning(const QString& message, const QString& tag);

/// Without a tag, the line is tagged with the caller's class and method ("KStorage::postTask").
void logInfo(const QString& message, std::source_location caller = std::source_location::current());
void logWarning(const QString& message,
                std::source_location caller = std::source_location::current());

} // namespace KUtils
