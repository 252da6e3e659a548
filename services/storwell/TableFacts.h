#pragma once
// What the file holds: whether a table exists and how many rows it has.
#include "SqliteDatabase.h"

#include <optional>

namespace storwell {

// Whether the catalogue lists a table of that name; nothing when the catalogue cannot be read.
std::optional<bool> TableExists(SQLite::Database& db, const char* table);
// The number of rows of a table of the schema; 0 when the table does not exist, nothing on failure.
std::optional<int> RowCount(SQLite::Database& db, const char* table);
// Runs a query on a table that may not exist yet: a missing table gives an empty result, a failure nothing.
std::optional<SQLite::Table> QueryIfPresent(SQLite::Database& db, const char* table, const QString& statement,
                                            const SQLite::Values& values = {});

}  // namespace storwell
