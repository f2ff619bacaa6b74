#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

struct sqlite3_stmt;

namespace zvolite {

class KDB;

/// A cursor over the rows of one query. It must not outlive the KDB that ran the query.
class KDBQuery
{
public:
    bool eof() const { return !m_statement; }

    /// False when the next row could not be read. The cursor is then at its end too.
    bool nextRow();

    /// What `read(cursor)` makes of each remaining row; nothing when one could not be read.
    template<typename Read, typename Item = std::invoke_result_t<Read, const KDBQuery&>>
    std::optional<QList<Item>> readAll(Read read)
    {
        QList<Item> items;
        while (!eof()) {
            items.append(read(*this));
            if (!nextRow())
                return std::nullopt;
        }
        return items;
    }

    // Each gives the fallback for NULL, for an unknown column and at the end.
    int getIntField(const char* column, int fallback = 0) const;
    qint64 getInt64Field(const char* column, qint64 fallback = 0) const;
    QString getStringField(const char* column, const QString& fallback = {}) const;

private:
    friend class KDB;

    struct Finalizer
    {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

    bool start(KDB* db, Statement statement);
    /// The position of a column that has a value in the current row, otherwise -1.
    int valueIndex(const char* column) const;

    KDB* m_db = nullptr;
    Statement m_statement;
    QHash<QByteArray, int> m_columns;
};

} // namespace zvolite
