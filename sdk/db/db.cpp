#include "sdk/db/db.h"

#include <QFile>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zvolite {

namespace {

/// How long a statement waits for another process to release the file.
constexpr int busyTimeoutMs = 1000;

/// SQLite gives its journal files the permissions of the database file.
void makePrivateFile(const QByteArray& path)
{
    constexpr mode_t ownerOnly = S_IRUSR | S_IWUSR;
    const int created = ::open(path.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly);
    struct stat status = {};
    if (created >= 0)
        ::close(created);
    else if (::stat(path.data(), &status) == 0)
        ::chmod(path.data(), status.st_mode & S_IRWXU);
}

QString where(const QString& condition)
{
    return condition.isEmpty() ? QString() : " WHERE " + condition;
}

} // namespace

KDB::~KDB()
{
    close();
}

bool KDB::open(const QString& path, bool readOnly)
{
    close();
    const QByteArray name = QFile::encodeName(path);
    if (!readOnly)
        makePrivateFile(name);

    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    bool opened = sqlite3_open_v2(name.data(), &m_handle, flags, nullptr) == SQLITE_OK || fail();
    if (opened)
        sqlite3_busy_timeout(m_handle, busyTimeoutMs);
    // In WAL mode, NORMAL keeps every commit across a crash of the process without a sync for each.
    if (opened && !readOnly)
        opened = execDML("PRAGMA journal_mode = WAL") && execDML("PRAGMA synchronous = NORMAL");
    if (!opened)
        close();
    return opened;
}

void KDB::close()
{
    sqlite3_close_v2(std::exchange(m_handle, nullptr));
}

QString KDB::takeError()
{
    return std::exchange(m_error, {});
}

bool KDB::isTableExist(const QString& table, bool& exists)
{
    int count = 0;
    const bool asked =
        getCount("sqlite_master", count, QString("type = 'table' AND name = '%1'").arg(table));
    exists = count > 0;
    return asked;
}

bool KDB::createTable(const QString& table, const QString& definition)
{
    return execDML(QString("CREATE TABLE %1(%2)").arg(table, definition));
}

bool KDB::isFieldExists(const QString& table, const QString& column, bool& exists)
{
    int count = 0;
    const bool asked = getCount(QString("pragma_table_info('%1')").arg(table), count,
                                QString("name = '%1'").arg(column));
    exists = count > 0;
    return asked;
}

bool KDB::addFieldToTable(const QString& table, const QString& column, const QString& type,
                          const QString& defaultValue)
{
    return execDML(QString("ALTER TABLE %1 ADD COLUMN %2 %3 DEFAULT %4")
                       .arg(table, column, type, defaultValue));
}

bool KDB::getCount(const QString& table, int& count, const QString& condition)
{
    KDBQuery query;
    const bool counted = execQuery("SELECT count(*) AS n FROM " + table + where(condition), query);
    count = query.getIntField("n");
    return counted;
}

bool KDB::getItems(const QString& table, KDBQuery& query, const QString& condition,
                   const QString& tail)
{
    return execQuery(QString("SELECT * FROM %1%2 %3").arg(table, where(condition), tail), query);
}

bool KDB::getItem(const QString& table, KDBQuery& query, const QString& condition,
                  const QString& tail)
{
    return getItems(table, query, condition, tail + " LIMIT 1");
}

bool KDB::replaceItems(const QString& table, const QString& columns, const QStringList& rows)
{
    return !rows.isEmpty()
           && execDML(
               QString("REPLACE INTO %1 (%2) VALUES (%3)").arg(table, columns, rows.join("),(")));
}

bool KDB::updateItem(const QString& table, const QString& assignments, const QString& condition)
{
    return execDML(QString("UPDATE %1 SET %2%3").arg(table, assignments, where(condition)));
}

bool KDB::execDML(const QString& sql)
{
    // Some statements answer with rows all the same, and take effect only once those are read.
    KDBQuery query;
    bool done = execQuery(sql, query);
    while (!query.eof())
        done = query.nextRow();
    return done;
}

bool KDB::execQuery(const QString& sql, KDBQuery& query)
{
    return query.start(this, prepare(sql));
}

bool KDB::beginTransaction()
{
    return execDML("BEGIN IMMEDIATE");
}

bool KDB::endTransaction()
{
    const bool committed = execDML("COMMIT");
    if (!committed)
        rollbackTransaction();
    return committed;
}

void KDB::rollbackTransaction()
{
    // After some errors, a full disk among them, SQLite has already rolled back by itself.
    if (m_handle && !sqlite3_get_autocommit(m_handle))
        execDML("ROLLBACK");
}

QString KDB::toSafeLikeKeyword(QString text)
{
    return text.replace('\\', "\\\\").replace('%', "\\%").replace('_', "\\_").replace('\'', "''");
}

KDBQuery::Statement KDB::prepare(const QString& sql)
{
    if (!m_handle) {
        fail("the database is not open");
        return nullptr;
    }

    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* prepared = nullptr;
    const char* rest = nullptr;
    const int status = sqlite3_prepare_v2(m_handle, utf8.data(), utf8.size(), &prepared, &rest);
    KDBQuery::Statement statement(prepared);
    if (status != SQLITE_OK) {
        fail();
        return nullptr;
    }
    // SQLite stops at a semicolon or a NUL. Running only that much could lose a WHERE clause.
    if (!statement || rest != utf8.end()) {
        fail("not exactly one statement");
        return nullptr;
    }
    return statement;
}

bool KDB::fail(const QString& reason)
{
    m_error = reason.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(m_handle)) : reason;
    const int code = reason.isEmpty() ? sqlite3_errcode(m_handle) : SQLITE_OK;
    m_isUnreadable = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
    return false;
}

bool KDB::isUnreadable() const
{
    return m_isUnreadable;
}

} // namespace zvolite
