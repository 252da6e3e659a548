#pragma once
// One SQLite connection. Statements carry their values separately: each is bound to its parameter
// (texts as UTF-8, numbers as 64-bit integers) and never formatted into the statement's text.
// Every connection waits up to five seconds for a lock that another connection holds.
#include "SqliteTable.h"

#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

struct sqlite3;

namespace SQLite {

using Value = std::variant<QString, int64_t>;
using Values = std::vector<Value>;

inline constexpr int kBusyTimeoutMs = 5000;

class Database
{
public:
    Database() = default;
    virtual ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Closes an open connection, then opens the file (SQLite creates it). Returns the SQLite result code.
    int Open(const QString& path);
    // Runs one statement and collects its whole result; a failing statement gives an empty table.
    Table Query(const QString& statement, const Values& values = {});
    // Runs one statement; returns the SQLite result code (1 when no connection is open).
    int Exec(const QString& statement, const Values& values = {});

    // The result code of the last statement that failed since the last statement began; 0 when it succeeded.
    int LastError() const { return m_lastError; }

private:
    void Close();
    int Fail(int code);

    sqlite3* m_connection = nullptr;
    int m_lastError = 0;
};

}  // namespace SQLite
