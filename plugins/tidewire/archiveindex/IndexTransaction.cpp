#include "plugins/tidewire/archiveindex/IndexTransaction.h"

IndexTransaction::IndexTransaction(CArchiveIndex& index)
    : m_index(index), m_beginStatus(index.BeginTransaction()), m_active(!m_beginStatus)
{
}

IndexTransaction::~IndexTransaction()
{
    if (m_active)
        m_index.RollbackTransaction();
}

IndexStatus IndexTransaction::Commit()
{
    if (!m_active)
        return m_beginStatus ? m_beginStatus
                             : IndexStatus(MakeIndexError(kIndexOwnErrorCode, QStringLiteral("No transaction to commit")));
    IndexStatus error = m_index.CommitTransaction();
    // A commit that failed (the database busy) leaves the transaction open; the destructor rolls it back.
    if (!error)
        m_active = false;
    return error;
}
