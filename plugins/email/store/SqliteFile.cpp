/*
 * Wraps a SQLite connection and its prepared statements so that every failure becomes a
 * SqliteError carrying SQLite's result code and message. SqliteFile opens the database and sets
 * its busy timeout. SqliteStatement prepares SQL against a file, binds values, steps and reads
 * text columns. A statement reports errors through its file's fail, so the message comes from that
 * connection. A statement holds a reference to its file and must be destroyed before it.
 */
#include "plugins/email/store/SqliteFile.h"

#include <QFile>

#include <sqlite3.h>

namespace emailstore {

SqliteFile::SqliteFile(const QString& path, int busyTimeoutMs)
{
    // SQLITE_OPEN_NOFOLLOW refuses a path that is a symbolic link; the file is created when
    // missing.
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (opened != SQLITE_OK) {
        // open_v2 can leave a handle even when it fails: it carries the error text and must still
        // be closed. Without a handle the generic text is used.
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "cannot open";
        sqlite3_close_v2(m_db);
        throw SqliteError(opened, message);
    }
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
}

SqliteFile::~SqliteFile()
{
    // Statements are finalized before this runs (they are scoped inside the connection's lifetime), and
    // close_v2 never reports busy, so there is nothing to retry.
    sqlite3_close_v2(m_db);
}

void SqliteFile::fail(int code) const
{
    throw SqliteError(code, sqlite3_errmsg(m_db));
}

void SqliteFile::exec(const char* sql)
{
    const int result = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (result != SQLITE_OK)
        fail(result);
}

bool SqliteFile::tableExists(const char* table)
{
    SqliteStatement count(*this, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?;");
    count.bind(1, QString::fromLatin1(table));
    // count(*) always yields exactly one row, so the text "0" is what marks a missing table.
    return count.step() && count.text(0) != QLatin1String("0");
}

SqliteStatement::SqliteStatement(SqliteFile& file, const char* sql) : m_file(file)
{
    const int result = sqlite3_prepare_v2(file.handle(), sql, -1, &m_statement, nullptr);
    if (result != SQLITE_OK)
        file.fail(result);
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

void SqliteStatement::bind(int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since `utf8` is destroyed when this method
    // returns.
    const int result = sqlite3_bind_text(m_statement, index, utf8.constData(), static_cast<int>(utf8.size()),
                                         SQLITE_TRANSIENT);
    if (result != SQLITE_OK)
        m_file.fail(result);
}

void SqliteStatement::bind(int index, int number)
{
    const int result = sqlite3_bind_int(m_statement, index, number);
    if (result != SQLITE_OK)
        m_file.fail(result);
}

bool SqliteStatement::step()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    // Any result other than ROW or DONE throws; fail never returns.
    m_file.fail(result);
}

void SqliteStatement::reset()
{
    // Clearing the bindings after the reset lets the statement run again, with unbound parameters
    // read as NULL.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

QString SqliteStatement::text(int column) const
{
    const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    // A NULL column gives a null QString. The length comes from column_bytes, read after
    // column_text.
    return utf8 ? QString::fromUtf8(utf8, sqlite3_column_bytes(m_statement, column)) : QString();
}

}  // namespace emailstore
