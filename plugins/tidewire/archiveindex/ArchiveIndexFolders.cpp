// The archive index: connection, transactions and the folder table.
#include "plugins/tidewire/archiveindex/ArchiveIndex.h"

#include "plugins/tidewire/archiveindex/IndexTables.h"

using archiveindex::BoundValue;
using archiveindex::IndexStatement;

namespace {

// The query selects item, filePath, tableName, while _PathInfo holds item, tableName, filePath;
// that is why column 2 comes before column 1 here.
_PathInfo FolderFromRow(const IndexStatement& row)
{
    return _PathInfo{static_cast<int>(row.IntegerAt(0)), row.TextAt(2), row.TextAt(1)};
}

}  // namespace

// The timeout is handed to the connection, which applies it when Open succeeds.
CArchiveIndex::CArchiveIndex(std::chrono::milliseconds busyTimeout) : m_connection(busyTimeout) {}

IndexStatus CArchiveIndex::Open(const QString& databasePath)
{
    return m_connection.Open(databasePath);
}

IndexStatus CArchiveIndex::Close()
{
    return m_connection.Close();
}

IndexStatus CArchiveIndex::BeginTransaction()
{
    // `immediate` takes the write lock at the start, so a second writer waits here, up to the busy
    // timeout, instead of failing midway through its changes.
    return m_connection.Run("begin immediate transaction");
}

IndexStatus CArchiveIndex::CommitTransaction()
{
    return m_connection.Run("commit transaction");
}

IndexStatus CArchiveIndex::RollbackTransaction()
{
    return m_connection.Run("rollback transaction");
}

IndexStatus CArchiveIndex::EnsureFolderTable()
{
    // `if not exists` makes this a no-op once the table is there, so AddPath and FindPath call it
    // every time.
    return m_connection.Run("create table if not exists pathInfoCof"
                            "(item integer primary key, filePath nchar(1024) not null, tableName nchar(50) not null)");
}

IndexResult<int> CArchiveIndex::AddPath(const _PathInfo& folder)
{
    if (auto error = EnsureFolderTable())
        return {0, error};
    // Plain `=` on text compares bytes, which is why letter case and a trailing separator make a
    // different folder.
    IndexStatement count = m_connection.Prepare("select count(*) from pathInfoCof where filePath = ?",
                                                {BoundValue(folder.filePath)});
    const bool known = count.Next() && count.IntegerAt(0) > 0;
    // An already indexed folder returns item 0 without an error; a failed count returns 0 with the
    // error.
    if (count.error() || known)
        return {0, count.error()};
    if (auto error = m_connection.Run("insert into pathInfoCof(filePath, tableName) values(?, ?)",
                                      {BoundValue(folder.filePath), BoundValue(folder.tableName)}))
        return {0, error};
    // Because item is the row id, the last inserted row id is the new folder's item.
    return {static_cast<int>(m_connection.LastInsertRowId()), std::nullopt};
}

IndexResult<bool> CArchiveIndex::SetPathTable(const _PathInfo& folder, int item)
{
    // The name is checked before anything touches the database; a bad one gives false together
    // with an error.
    if (!archiveindex::IsArchiveTableName(folder.tableName))
        return {false, MakeIndexError(kIndexOwnErrorCode, QString::fromLatin1(kInvalidTableName))};
    // Unlike AddPath, this does not create `pathInfoCof`; a missing table gives false and no
    // error.
    const auto exists = m_connection.TableExists(QString::fromLatin1(archiveindex::kFolderTable));
    if (!exists.value || exists.error)
        return {false, exists.error};
    const auto error = m_connection.Run("update pathInfoCof set tableName = ? where item = ?",
                                        {BoundValue(folder.tableName), BoundValue(int64_t{item})});
    // An item that matches no row still gives true, since the changed-row count is not looked at.
    return {!error, error};
}

IndexStatus CArchiveIndex::DeletePath(const QString& folderPath)
{
    // This does not create the table either. Every row with exactly this path is removed.
    const auto exists = m_connection.TableExists(QString::fromLatin1(archiveindex::kFolderTable));
    if (!exists.value || exists.error)
        return exists.error;
    return m_connection.Run("delete from pathInfoCof where filePath = ?", {BoundValue(folderPath)});
}

IndexResult<std::optional<_PathInfo>> CArchiveIndex::FindPath(const QString& folderPath)
{
    if (auto error = EnsureFolderTable())
        return {std::nullopt, error};
    // Ordering by item makes the oldest row win when the same path was added more than once.
    IndexStatement rows = m_connection.Prepare(
        "select item, filePath, tableName from pathInfoCof where filePath = ? order by item", {BoundValue(folderPath)});
    if (rows.Next())
        return {FolderFromRow(rows), std::nullopt};
    // With no row, the result is empty and carries an error only when the step failed.
    return {std::nullopt, rows.error()};
}

IndexResult<std::vector<_PathInfo>> CArchiveIndex::GetPaths()
{
    // A missing `pathInfoCof` gives an empty list and no error.
    const auto exists = m_connection.TableExists(QString::fromLatin1(archiveindex::kFolderTable));
    if (!exists.value || exists.error)
        return {{}, exists.error};
    IndexStatement rows = m_connection.Prepare("select item, filePath, tableName from pathInfoCof order by item");
    std::vector<_PathInfo> folders;
    while (rows.Next())
        folders.push_back(FolderFromRow(rows));
    if (rows.error())
        return {{}, rows.error()};
    return {std::move(folders), std::nullopt};
}
