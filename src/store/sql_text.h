#pragma once

#include <QString>

/// The database holds every text in an escaped form; these two lead there and back.
namespace KRelvane {

/// The SQL literal, quotes included, that stands for the text in a value list or a condition.
QString sqlText(const QString& text);

/// The text that a column's value stands for.
QString fromStoredText(QString stored);

} // namespace KRelvane
