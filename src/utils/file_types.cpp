#include "utils/file_types.h"

#include <QFileInfo>

namespace KUtils {

bool isImageFile(const QString& path)
{
    static const QStringList suffixes{"png", "jpg", "jpeg", "gif", "wbmp", "bmp"};
    return suffixes.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
}

bool isSupportedOfficeFile(const QString& path, const QStringList& supportedTypes)
{
    static const QStringList builtIn =
        QString("doc docx uof dot ulx ult dotx docm dotm rtf txt xml mhtml mht html htm "
                "tb tbt xls xlt xlsx xlsm xltx xltm csv "
                "ppt pptx pptm ppsx ppsm pps potx potm sdt sdx pot "
                "pdf")
            .split(' ');

    const QString suffix = QFileInfo(path).suffix();
    if (supportedTypes.isEmpty())
        return builtIn.contains(suffix, Qt::CaseInsensitive);
    return !supportedTypes.filter(suffix, Qt::CaseInsensitive).isEmpty();
}

} // namespace KUtils
