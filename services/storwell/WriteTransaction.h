#pragma once
// A write transaction that takes the file's write lock at once (waiting for it like any statement)
// and is rolled back unless committed.
#include "SqliteDatabase.h"

namespace storwell {

class WriteTransaction
{
public:
    explicit WriteTransaction(SQLite::Database& db);
    // The same, then creates the table of `createStatement` (one of the schema's) unless it exists; not open
    // when either step failed.
    WriteTransaction(SQLite::Database& db, const char* createStatement);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    bool IsOpen() const { return m_open; }
    // True when the transaction was open and its changes are now stored.
    bool Commit();

private:
    void RollBack();

    SQLite::Database& m_db;
    bool m_open;
};

}  // namespace storwell
