#pragma once
// One SQLite connection of the archive index, and its statements. Every value reaches SQLite as a bound
// parameter; statements are finalized when their object goes. Failures come back as IndexError.
#include "plugins/tidewire/archiveindex/IndexError.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace archiveindex {

// A bound value: UTF-16 text (bound as UTF-8), bytes bound as they are, or an integer.
using BoundValue = std::variant<QString, std::string, int64_t>;

class IndexConnection;

// One prepared statement, stepped row by row.
class IndexStatement
{
public:
    // Steps to the next row: true on a row, false when done or failed (see error()).
    bool Next();
    QString TextAt(int column) const;
    std::string BytesAt(int column) const;
    int64_t IntegerAt(int column) const;
    const IndexStatus& error() const { return m_error; }

private:
    friend class IndexConnection;
    struct Finalizer
    {
        void operator()(sqlite3_stmt* statement) const;
    };

    IndexStatement(sqlite3* connection, std::unique_ptr<sqlite3_stmt, Finalizer> statement, IndexStatus error);

    sqlite3* m_connection = nullptr;
    std::unique_ptr<sqlite3_stmt, Finalizer> m_statement;
    IndexStatus m_error;
};

class IndexConnection
{
public:
    explicit IndexConnection(std::chrono::milliseconds busyTimeout);
    ~IndexConnection();
    IndexConnection(const IndexConnection&) = delete;
    IndexConnection& operator=(const IndexConnection&) = delete;

    // Opens (and creates) the file, closing a connection that was open, then sets the busy time-out.
    IndexStatus Open(const QString& path);
    IndexStatus Close();
    bool IsOpen() const { return m_connection != nullptr; }

    // Prepares `sql` and binds `values` to its parameters in order; a failure is kept in the statement.
    IndexStatement Prepare(const char* sql, const std::vector<BoundValue>& values = {});
    // Runs a statement that gives no rows.
    IndexStatus Run(const char* sql, const std::vector<BoundValue>& values = {});
    IndexResult<bool> TableExists(const QString& table);

    int64_t LastInsertRowId() const;
    int ChangedRows() const;

private:
    IndexError LastError() const;

    std::chrono::milliseconds m_busyTimeout;
    sqlite3* m_connection = nullptr;
};

}  // namespace archiveindex
