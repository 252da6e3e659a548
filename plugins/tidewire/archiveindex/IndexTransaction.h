#pragma once
// A transaction on an open archive index: begun on construction, rolled back on destruction unless committed,
// so that an early return leaves the index as it was before.
#include "plugins/tidewire/archiveindex/ArchiveIndex.h"

class IndexTransaction
{
public:
    explicit IndexTransaction(CArchiveIndex& index);
    ~IndexTransaction();
    IndexTransaction(const IndexTransaction&) = delete;
    IndexTransaction& operator=(const IndexTransaction&) = delete;

    // The outcome of beginning; when it failed there is nothing to commit or roll back.
    const IndexStatus& BeginStatus() const { return m_beginStatus; }
    IndexStatus Commit();

private:
    CArchiveIndex& m_index;
    IndexStatus m_beginStatus;
    bool m_active = false;
};
