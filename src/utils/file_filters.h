#pragma once

#include <QStringList>

/// The file dialog's filter text: display texts and patterns in turn, separated by "|".
namespace KUtils {

/// The entry that lets every file through, alone.
QString getAllFilesFilter();
QString getFileDialogFilters();
QStringList filterDisplayNames(const QString& filters);

/// The number, counted from 1, of the first entry that shows the suffix; "1" when none does.
QString getDefaultFilterIndex(const QString& filters, const QString& suffix);

} // namespace KUtils
