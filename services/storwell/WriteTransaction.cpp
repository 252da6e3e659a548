/*
 * BEGIN IMMEDIATE takes the write lock in the constructor. m_open records whether a COMMIT or
 * ROLLBACK is still owed, and the destructor rolls back any transaction left uncommitted, which
 * undoes a caller's work on every early return.
 */
#include "WriteTransaction.h"

#include <sqlite3.h>

namespace storwell {

WriteTransaction::WriteTransaction(SQLite::Database& db)
    : m_db(db), m_open(db.Exec(QStringLiteral("BEGIN IMMEDIATE TRANSACTION;")) == SQLITE_OK)
{
}

WriteTransaction::WriteTransaction(SQLite::Database& db, const char* createStatement) : WriteTransaction(db)
{
    // A failed create rolls back at once, leaving IsOpen false.
    if (m_open && m_db.Exec(QString::fromLatin1(createStatement)) != SQLITE_OK)
        RollBack();
}

WriteTransaction::~WriteTransaction()
{
    if (m_open)
        RollBack();
}

bool WriteTransaction::Commit()
{
    if (!m_open)
        return false;
    if (m_db.Exec(QStringLiteral("COMMIT TRANSACTION;")) != SQLITE_OK)
        return false;  // still open: the destructor rolls it back
    m_open = false;
    return true;
}

void WriteTransaction::RollBack()
{
    // The result is ignored; clearing m_open keeps the destructor from rolling back a second time.
    m_db.Exec(QStringLiteral("ROLLBACK TRANSACTION;"));
    m_open = false;
}

}  // namespace storwell
