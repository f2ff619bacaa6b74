#include "utils/file_filters.h"

#include <QCoreApplication>

namespace KUtils {

namespace {

struct FileGroup
{
    const char* name;
    const char* patterns;
    bool isNormal = false;
};

// clang-format off
constexpr FileGroup fileGroups[] = {
    {QT_TRANSLATE_NOOP("KUtils", "Ulvex/Word Files"), "*.ulx; *.ult; *.doc; *.dot; *.docx; *.dotx; *.docm; *.dotm", true},
    {QT_TRANSLATE_NOOP("KUtils", "Tabrin/Excel Files"), "*.tb; *.tbt; *.xls; *.xlt; *.xlsx; *.xlsm; *.xltx; *.xltm; *.xlsb", true},
    {QT_TRANSLATE_NOOP("KUtils", "Slidro/PowerPoint Files"), "*.sdx; *.sdt; *.ppt; *.pps; *.pot; *.pptx; *.ppsx; *.potx", true},
    {QT_TRANSLATE_NOOP("KUtils", "Single Web Page Files"), "*.mht; *.mhtml"},
    {QT_TRANSLATE_NOOP("KUtils", "Web Pages"), "*.htm; *.html"},
    {QT_TRANSLATE_NOOP("KUtils", "Text Files"), "*.txt; *.csv; *.prn"},
    {QT_TRANSLATE_NOOP("KUtils", "Pdf Files"), "*.pdf", true},
    {QT_TRANSLATE_NOOP("KUtils", "Rtf Files"), "*.rtf"},
    {QT_TRANSLATE_NOOP("KUtils", "XML Files"), "*.xml"},
    {QT_TRANSLATE_NOOP("KUtils", "DBase Files"), "*.dbf"},
    {QT_TRANSLATE_NOOP("KUtils", "DIF Files"), "*.dif"},
    {QT_TRANSLATE_NOOP("KUtils", "All Data Sources"), "*.odc;*.udl;*.dsn;*.iqy;*.dqy;*.mdb;*.accdb;*.dbc"},
    {QT_TRANSLATE_NOOP("KUtils", "Query Files"), "*.iqy; *.dqy"},
    {QT_TRANSLATE_NOOP("KUtils", "Access Databases"), "*.mdb;*.accdb"},
};
// clang-format on

QString entry(const QString& name, const QString& shown, const QString& patterns)
{
    return QString("%1(%2)|%3").arg(name, shown, patterns);
}

QString buildFilters()
{
    QStringList normalNames;
    QStringList normalPatterns;
    QStringList groupEntries;
    for (const FileGroup& group : fileGroups) {
        const QString name = QCoreApplication::translate("KUtils", group.name);
        groupEntries.append(entry(name, group.patterns, group.patterns));
        if (group.isNormal) {
            normalNames.append(name);
            normalPatterns.append(group.patterns);
        }
    }
    const QString normal = entry(QCoreApplication::translate("KUtils", "Normal Files"),
                                 normalNames.join(';'), normalPatterns.join(';'));
    return (QStringList{getAllFilesFilter(), normal} + groupEntries).join('|');
}

} // namespace

QString getAllFilesFilter()
{
    return entry(QCoreApplication::translate("KUtils", "All Files"), "*.*", "*.*");
}

QString getFileDialogFilters()
{
    static const QString filters = buildFilters();
    return filters;
}

QStringList filterDisplayNames(const QString& filters)
{
    const QStringList pieces = filters.split('|');
    QStringList names;
    for (int i = 0; i < pieces.size(); i += 2)
        names.append(pieces[i]);
    return names;
}

QString getDefaultFilterIndex(const QString& filters, const QString& suffix)
{
    if (suffix.trimmed().isEmpty())
        return "1";
    const QStringList names = filterDisplayNames(filters);
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].contains("*." + suffix))
            return QString::number(i + 1);
    }
    return "1";
}

} // namespace KUtils
