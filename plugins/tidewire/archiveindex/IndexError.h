#pragma once
// A failure of the archive index: SQLite's result code, or 1000 for the index's own errors, and the text that
// the user is shown, "NAME[code]: message" (for example "SQLITE_BUSY[5]: database is locked").
#include <QString>

#include <optional>
#include <utility>

inline constexpr int kIndexOwnErrorCode = 1000;

struct IndexError
{
    int code = 0;
    QString text;
};

// The outcome of an operation that gives nothing back: no error, or the error.
using IndexStatus = std::optional<IndexError>;

// The outcome of an operation that gives a value back; the value is its empty state when `error` is set.
template <typename T>
struct IndexResult
{
    T value{};
    IndexStatus error;

    bool ok() const { return !error; }
};

// SQLite's name for the primary result code of `code` ("SQLITE_ERROR", "SQLITE_BUSY", ...),
// "CPPSQLITE_ERROR" for 1000, and "UNKNOWN_ERROR" for anything else.
QString IndexErrorCodeName(int code);
IndexError MakeIndexError(int code, const QString& message);

// The index's own error messages (code 1000).
inline constexpr const char* kDatabaseNotOpen = "Database not open";
inline constexpr const char* kUnableToClose = "Unable to close database";
inline constexpr const char* kInvalidTableName = "Invalid table name";
