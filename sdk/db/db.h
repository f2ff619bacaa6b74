#pragma once

#include "sdk/db/db_query.h"

#include <QStringList>

struct sqlite3;

namespace zvolite {

/// One SQLite file. Any thread may use it, but only one at a time.
///
/// Names, conditions and tails are SQL fragments; an empty condition or tail is left out. A text
/// that holds a NUL or more than one statement is refused, and so is everything while no file is
/// open. A call that returns false leaves its reason for takeError().
class KDB
{
public:
    KDB() = default;
    ~KDB();
    Q_DISABLE_COPY_MOVE(KDB)

    /// Unless read-only, creates the file when it is missing, makes it private to its user and
    /// puts it in WAL mode. A file that is no database is refused and its content left as it is.
    bool open(const QString& path, bool readOnly);
    void close();

    /// Why the last call failed; empty when none has failed since this was last asked.
    QString takeError();
    /// Whether the last call that failed found the file to be no database, or a damaged one.
    bool isUnreadable() const;

    bool isTableExist(const QString& table, bool& exists);
    bool createTable(const QString& table, const QString& definition);
    bool isFieldExists(const QString& table, const QString& column, bool& exists);
    bool addFieldToTable(const QString& table, const QString& column, const QString& type,
                         const QString& defaultValue);

    bool getCount(const QString& table, int& count, const QString& condition = {});
    bool getItems(const QString& table, KDBQuery& query, const QString& condition = {},
                  const QString& tail = {});
    /// Reads the first row only, so the tail must not set a limit.
    bool getItem(const QString& table, KDBQuery& query, const QString& condition = {},
                 const QString& tail = {});
    /// Each row is a list of values. Without rows, nothing runs and the result is false.
    bool replaceItems(const QString& table, const QString& columns, const QStringList& rows);
    bool updateItem(const QString& table, const QString& assignments,
                    const QString& condition = {});

    bool execDML(const QString& sql);
    /// Leaves the cursor on the first row.
    bool execQuery(const QString& sql, KDBQuery& query);

    bool beginTransaction();
    /// Commits; when that fails, nothing of the transaction is kept.
    bool endTransaction();
    void rollbackTransaction();

    /// Escapes a text for use between single quotes, with LIKE's wildcards made plain.
    static QString toSafeLikeKeyword(QString text);

private:
    friend class KDBQuery;

    KDBQuery::Statement prepare(const QString& sql);
    /// Keeps the reason, SQLite's own when none is given, and returns false.
    bool fail(const QString& reason = {});

    sqlite3* m_handle = nullptr;
    QString m_error;
    bool m_isUnreadable = false;
};

} // namespace zvolite
