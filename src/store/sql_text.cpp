#include "store/sql_text.h"

#include "sdk/db/db.h"

namespace KRelvane {

QString sqlText(const QString& text)
{
    QString escaped = zvolite::KDB::toSafeLikeKeyword(text);
    if (!text.contains(QChar::Null))
        return '\'' + escaped + '\'';
    // A quoted literal cannot hold a NUL, so the same bytes are spelt in hexadecimal.
    return "CAST(x'" + escaped.replace("''", "'").toUtf8().toHex() + "' AS TEXT)";
}

QString fromStoredText(QString stored)
{
    // The doubled quotes were for SQL, which has already undone them.
    return stored.replace("\\\\", "\\").replace("\\%", "%").replace("\\_", "_");
}

} // namespace KRelvane
