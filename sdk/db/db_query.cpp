#include "sdk/db/db_query.h"

#include "sdk/db/db.h"

#include <sqlite3.h>

namespace zvolite {

void KDBQuery::Finalizer::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

bool KDBQuery::start(KDB* db, Statement statement)
{
    m_db = db;
    m_statement = std::move(statement);
    m_columns.clear();
    if (!m_statement || !nextRow())
        return false;
    for (int i = 0; i < sqlite3_column_count(m_statement.get()); ++i)
        m_columns.insert(sqlite3_column_name(m_statement.get(), i), i);
    return true;
}

bool KDBQuery::nextRow()
{
    if (eof())
        return true;
    const int status = sqlite3_step(m_statement.get());
    if (status == SQLITE_ROW)
        return true;
    const bool complete = status == SQLITE_DONE || m_db->fail();
    m_statement.reset();
    return complete;
}

int KDBQuery::getIntField(const char* column, int fallback) const
{
    return static_cast<int>(getInt64Field(column, fallback));
}

qint64 KDBQuery::getInt64Field(const char* column, qint64 fallback) const
{
    const int index = valueIndex(column);
    return index < 0 ? fallback : sqlite3_column_int64(m_statement.get(), index);
}

QString KDBQuery::getStringField(const char* column, const QString& fallback) const
{
    const int index = valueIndex(column);
    if (index < 0)
        return fallback;
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement.get(), index));
    const int size = sqlite3_column_bytes(m_statement.get(), index);
    QString text = QString::fromUtf8(data, size);
    // Qt drops a leading byte order mark, but here it is part of the value.
    if (QByteArray::fromRawData(data, size).startsWith("\xEF\xBB\xBF"))
        text.prepend(QChar::ByteOrderMark);
    return text;
}

int KDBQuery::valueIndex(const char* column) const
{
    if (eof())
        return -1;
    const int index = m_columns.value(QByteArray::fromRawData(column, qstrlen(column)), -1);
    return index >= 0 && sqlite3_column_type(m_statement.get(), index) != SQLITE_NULL ? index : -1;
}

} // namespace zvolite
