#include "WriteTransaction.h"

#include <sqlite3.h>

namespace storwell {

WriteTransaction::WriteTransaction(SQLite::Database& db)
    : m_db(db), m_open(db.Exec(QStringLiteral("BEGIN IMMEDIATE TRANSACTION;")) == SQLITE_OK)
{
}

WriteTransaction::~WriteTransaction()
{
    if (m_open)
        m_db.Exec(QStringLiteral("ROLLBACK TRANSACTION;"));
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

}  // namespace storwell
