/*
 * Each helper runs on the caller's connection and tells a missing table from a failed read.
 * TableExists queries sqlite_master; RowCount and QueryIfPresent call it first and answer 0 or an
 * empty Table when the table is missing, and nothing when any query fails. Failures are detected
 * through LastError, because Query returns an empty Table for errors and empty results alike.
 */
#include "TableFacts.h"

#include "Cells.h"

#include <sqlite3.h>

namespace storwell {

std::optional<bool> TableExists(SQLite::Database& db, const char* table)
{
    const SQLite::Table result =
        db.Query(QStringLiteral("SELECT count(*) AS tables FROM sqlite_master WHERE type = 'table' AND name = ?;"),
                 {QString::fromLatin1(table)});
    if (db.LastError() != SQLITE_OK)
        return std::nullopt;
    // count(*) returns exactly one row, whose "tables" cell is read here.
    return Number(result, "tables") > 0;
}

std::optional<int> RowCount(SQLite::Database& db, const char* table)
{
    const std::optional<bool> exists = TableExists(db, table);
    if (!exists)
        return std::nullopt;
    if (!*exists)
        return 0;
    // The name comes from the schema of this program, never from outside.
    const SQLite::Table result =
        db.Query(QStringLiteral("SELECT count(*) AS total FROM %1;").arg(QString::fromLatin1(table)));
    if (db.LastError() != SQLITE_OK)
        return std::nullopt;
    return IntNumber(result, "total");
}

std::optional<SQLite::Table> QueryIfPresent(SQLite::Database& db, const char* table, const QString& statement,
                                            const SQLite::Values& values)
{
    const std::optional<bool> exists = TableExists(db, table);
    if (!exists)
        return std::nullopt;
    // An empty Table has row count 0 and no header.
    if (!*exists)
        return SQLite::Table();
    SQLite::Table result = db.Query(statement, values);
    if (db.LastError() != SQLITE_OK)
        return std::nullopt;
    return result;
}

}  // namespace storwell
