#pragma once
// The archive index: which user files lie in each folder the user has searched, and whose they are, kept
// in the settings database file. One object per use: open it on the database path, run the operations,
// close it (destroying it closes an open connection).
//
// Folders are rows of `pathInfoCof`, matched by their path exactly (letter case and a trailing separator
// count). Each folder's files are rows of its own table "userInfo<item>"; only such names are accepted as
// table names (anything else fails with "Invalid table name"). Every text reaches SQLite as a bound value.
// A failure comes back as an IndexError for the caller to show; nothing here talks to the user.
#include "plugins/tidewire/archiveindex/ArchiveRecords.h"
#include "plugins/tidewire/archiveindex/IndexConnection.h"
#include "plugins/tidewire/archiveindex/IndexError.h"

#include <QString>

#include <chrono>
#include <optional>
#include <vector>

inline constexpr std::chrono::milliseconds kIndexBusyTimeout{60000};

class CArchiveIndex
{
public:
    // `busyTimeout`: how long a statement waits for a lock that another connection holds.
    explicit CArchiveIndex(std::chrono::milliseconds busyTimeout = kIndexBusyTimeout);

    IndexStatus Open(const QString& databasePath);
    IndexStatus Close();

    // Folders. AddPath creates `pathInfoCof` when missing and gives the new row's item, or 0 when the folder
    // is already indexed. SetPathTable gives false when `pathInfoCof` does not exist. FindPath creates
    // `pathInfoCof` when missing and gives the folder's first row, if any.
    IndexResult<int> AddPath(const _PathInfo& folder);
    IndexResult<bool> SetPathTable(const _PathInfo& folder, int item);
    IndexStatus DeletePath(const QString& folderPath);
    IndexResult<std::optional<_PathInfo>> FindPath(const QString& folderPath);
    IndexResult<std::vector<_PathInfo>> GetPaths();

    // A folder's table. DropTable of a missing table does nothing.
    IndexStatus CreateArchiveTable(const QString& table);
    IndexStatus DropTable(const QString& table);

    // Files. AddArchive creates the table when missing; AppendArchive adds only to an existing table.
    // DeleteArchive removes one row by its item (a file that has gone). UpdatePatient sets the patient
    // columns of the rows of that file name in that folder (none is not an error), creating the table when
    // missing. A gender of 0 is stored as an empty text.
    IndexStatus AddArchive(const _ArchiveInfo& archive, const QString& table);
    IndexStatus AppendArchive(const QString& table, const _ArchiveInfo& archive);
    IndexStatus DeleteArchive(const QString& table, int item);
    IndexStatus UpdatePatient(const QString& table, const _ArchiveInfo& patient, const QString& fileName,
                              const QString& folderPath);

    // Rows of a table, items included; a missing table gives none. SearchArchives keeps the rows whose
    // patient name contains the filter's patientName and whose serial contains its deviceSN (SQLite's LIKE:
    // ASCII letters match regardless of case, '%' and '_' in the filter are wildcards); an empty filter text
    // imposes nothing.
    IndexResult<std::vector<_ArchiveInfo>> GetArchives(const QString& table);
    IndexResult<std::vector<_ArchiveInfo>> SearchArchives(const QString& table, const _ArchiveInfo& filter);

    // Transactions; use IndexTransaction, which rolls back what it did not commit.
    IndexStatus BeginTransaction();
    IndexStatus CommitTransaction();
    IndexStatus RollbackTransaction();

private:
    IndexStatus EnsureFolderTable();
    IndexResult<bool> ExistingArchiveTable(const QString& table);
    IndexStatus InsertArchive(const QString& table, const _ArchiveInfo& archive);
    IndexResult<std::vector<_ArchiveInfo>> ReadArchives(const QString& table, const QByteArray& sql,
                                                        const std::vector<archiveindex::BoundValue>& values);

    archiveindex::IndexConnection m_connection;
};
