#pragma once
// Loading one folder for the open-archive dialog: the user files found there with their identity, and the
// archive index kept in step on fixed drives. A folder seen for the first time gets a table of its own filled
// in one transaction; a later visit reads only the files the table does not know and deletes the rows of
// files that have gone, in one transaction; a folder whose files have all gone loses its row and table. A
// folder on a removable drive is never indexed: its files are read every time.
//
// A file that cannot be read shows as an entry without identity (and is not indexed, so a later visit tries
// again); a readable file that is not a user file is left out.
#include "plugins/tidewire/archiveindex/ArchiveIndex.h"
#include "plugins/tidewire/archiveindex/ArchiveRecords.h"
#include "plugins/tidewire/openarchive/ArchiveSearch.h"

#include <QString>

#include <chrono>
#include <functional>
#include <stop_token>
#include <vector>

namespace openarchive {

using RemovablePredicate = std::function<bool(const QString& path)>;
// Receives the entries in scan order, a batch at a time, as they are completed.
using EntrySink = std::function<void(std::vector<_ArchiveInfo> batch)>;

struct FolderLoad
{
    std::vector<_ArchiveInfo> entries;  // in scan order
    QString table;                      // the folder's index table; empty on a removable drive or with none
    bool removable = false;
    int unreadable = 0;                 // files shown without identity
    IndexStatus error;                  // the index failed; the entries found before stay
    bool stopped = false;               // the load was stopped before its end (nothing was committed)
};

// The folder text as the index keeps folders: clean, ending with one "/"; empty stays empty.
QString NormalFolder(const QString& folder);

class FolderLoader
{
public:
    FolderLoader(const CArchiveSearch& search, QString indexPath, RemovablePredicate isRemovable,
                 std::chrono::milliseconds busyTimeout = kIndexBusyTimeout);

    FolderLoad Load(const QString& folder, const EntrySink& sink, std::stop_token stop = {}) const;

private:
    FolderLoad LoadRemovable(std::vector<_ArchiveInfo> found, const EntrySink& sink, std::stop_token stop) const;
    void LoadIndexed(const QString& folder, std::vector<_ArchiveInfo> found, FolderLoad& load,
                     const EntrySink& sink, std::stop_token stop) const;
    IndexStatus SyncTable(CArchiveIndex& index, const QString& table, std::vector<_ArchiveInfo> found,
                          FolderLoad& load, const EntrySink& sink, std::stop_token stop) const;
    // Drops the folder's row and table from the index.
    static IndexStatus Forget(CArchiveIndex& index, const QString& folder, QString table, FolderLoad& load);
    // Completes one found file from its file; false when it is not a user file.
    bool Complete(_ArchiveInfo& entry, FolderLoad& load) const;

    const CArchiveSearch& m_search;
    QString m_indexPath;
    RemovablePredicate m_isRemovable;
    std::chrono::milliseconds m_busyTimeout;
};

}  // namespace openarchive
