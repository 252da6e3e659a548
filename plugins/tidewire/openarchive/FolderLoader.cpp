/*
 * Turns a folder's scanned file names into complete entries. On removable drives it reads every
 * file; otherwise it reconciles the files with the folder's table in the archive index inside one
 * transaction. Load normalizes the folder and scans it first, then chooses one of the two paths.
 * Completed entries go to the sink in batches of 200 while they also collect in the returned
 * FolderLoad. OpenIndex and IndexTransaction scope the index work, and an index failure ends the
 * load, with the failure kept in FolderLoad.error.
 */
#include "plugins/tidewire/openarchive/FolderLoader.h"

#include "plugins/tidewire/archiveindex/IndexTransaction.h"

#include <QDir>

#include <unordered_map>

namespace openarchive {

namespace {

constexpr size_t kBatchSize = 200;
const QString kUserFileExtension = QStringLiteral("USR");

// Collects completed entries and hands them to the sink in batches.
class BatchedSink
{
public:
    explicit BatchedSink(const EntrySink& sink) : m_sink(sink) {}
    // Flushing on destruction means the last partial batch still reaches the sink, including the
    // batch collected before a stop.
    ~BatchedSink() { Flush(); }
    BatchedSink(const BatchedSink&) = delete;
    BatchedSink& operator=(const BatchedSink&) = delete;

    void Add(const _ArchiveInfo& entry)
    {
        m_batch.push_back(entry);
        if (m_batch.size() >= kBatchSize)
            Flush();
    }
    void Flush()
    {
        if (!m_batch.empty() && m_sink)
            m_sink(std::move(m_batch));
        m_batch.clear();
    }

private:
    const EntrySink& m_sink;
    std::vector<_ArchiveInfo> m_batch;
};

QString EntryKey(const _ArchiveInfo& entry)
{
    // The NUL separator keeps folder and name apart, so two different pairs cannot join into the
    // same key.
    return entry.filePath + QChar(0) + entry.fileName;
}

// Closes the index on every way out; a failure to close is reported only when nothing failed before.
class OpenIndex
{
public:
    OpenIndex(CArchiveIndex& index, const QString& path) : m_index(index), m_status(index.Open(path)) {}
    ~OpenIndex() { m_index.Close(); }
    OpenIndex(const OpenIndex&) = delete;
    OpenIndex& operator=(const OpenIndex&) = delete;
    const IndexStatus& status() const { return m_status; }

private:
    CArchiveIndex& m_index;
    IndexStatus m_status;
};

}  // namespace

QString NormalFolder(const QString& folder)
{
    if (folder.trimmed().isEmpty())
        return {};
    // For example, "/data//sub/../" cleans to "/data" and becomes "/data/".
    QString clean = QDir::cleanPath(folder);
    if (!clean.endsWith(QLatin1Char('/')))
        clean += QLatin1Char('/');
    return clean;
}

FolderLoader::FolderLoader(const CArchiveSearch& search, QString indexPath, RemovablePredicate isRemovable,
                           std::chrono::milliseconds busyTimeout)
    : m_search(search), m_indexPath(std::move(indexPath)), m_isRemovable(std::move(isRemovable)),
      m_busyTimeout(busyTimeout)
{
}

FolderLoad FolderLoader::Load(const QString& folderText, const EntrySink& sink, std::stop_token stop) const
{
    const QString folder = NormalFolder(folderText);
    std::vector<_ArchiveInfo> found;
    if (!folder.isEmpty())
        CArchiveSearch::ScanFolder(folder, kUserFileExtension, found);
    // The removable test runs on the normalized folder after the scan, so both paths start from
    // the same list of found files.
    if (!folder.isEmpty() && m_isRemovable && m_isRemovable(folder))
        return LoadRemovable(std::move(found), sink, stop);
    FolderLoad load;
    if (!folder.isEmpty())
        LoadIndexed(folder, std::move(found), load, sink, stop);
    return load;
}

bool FolderLoader::Complete(_ArchiveInfo& entry, FolderLoad& load) const
{
    switch (m_search.ReadArchiveInfo(entry, entry.filePath + entry.fileName)) {
    case ArchiveRead::Read: return true;
    case ArchiveRead::NotArchive: return false;
    // An unreadable file stays in the list with only its name and folder, and it is counted.
    case ArchiveRead::Unreadable: ++load.unreadable; return true;
    }
    return false;
}

FolderLoad FolderLoader::LoadRemovable(std::vector<_ArchiveInfo> found, const EntrySink& sink,
                                       std::stop_token stop) const
{
    FolderLoad load;
    load.removable = true;
    BatchedSink batches(sink);
    for (_ArchiveInfo& entry : found) {
        if (stop.stop_requested()) {
            load.stopped = true;
            break;
        }
        if (!Complete(entry, load))
            continue;
        batches.Add(entry);
        load.entries.push_back(std::move(entry));
    }
    return load;
}

void FolderLoader::LoadIndexed(const QString& folder, std::vector<_ArchiveInfo> found, FolderLoad& load,
                               const EntrySink& sink, std::stop_token stop) const
{
    CArchiveIndex index(m_busyTimeout);
    OpenIndex open(index, m_indexPath);
    if ((load.error = open.status()))
        return;
    auto row = index.FindPath(folder);
    if ((load.error = row.error))
        return;
    // With no candidate files, a known folder is forgotten, an unknown one is not added, and the
    // load ends without a table.
    if (found.empty()) {
        if (row.value)
            load.error = Forget(index, folder, row.value->tableName, load);
        return;
    }
    const auto added = row.value ? IndexResult<int>{} : index.AddPath(_PathInfo{0, QString(), folder});
    if ((load.error = added.error))
        return;
    if (!row.value && added.value == 0) {
        // Another program indexed the folder meanwhile: bring its table up to date.
        row = index.FindPath(folder);
        if ((load.error = row.error))
            return;
    }
    if (row.value) {
        load.table = row.value->tableName;
    } else if (added.value > 0) {
        // The table name comes from the new row's id: for example, id 7 gives "userInfo7". The row
        // is updated to name the table before the table is created.
        load.table = QStringLiteral("userInfo") + QString::number(added.value);
        const auto set = index.SetPathTable(_PathInfo{added.value, load.table, folder}, added.value);
        if ((load.error = set.error))
            return;
        if ((load.error = index.CreateArchiveTable(load.table)))
            return;
    } else {
        // If the folder was neither found nor added, the load ends with no table and no entries.
        return;
    }
    load.error = SyncTable(index, load.table, std::move(found), load, sink, stop);
    // Files named like user files that are none: the folder holds no user file after all.
    if (!load.error && !load.stopped && load.entries.empty())
        load.error = Forget(index, folder, load.table, load);
}

IndexStatus FolderLoader::Forget(CArchiveIndex& index, const QString& folder, QString table, FolderLoad& load)
{
    // The table is cleared first, so the load reports no table even if deleting the row or
    // dropping the table fails. The table is dropped only after its row has been deleted.
    load.table.clear();
    if (auto error = index.DeletePath(folder))
        return error;
    return index.DropTable(table);
}

IndexStatus FolderLoader::SyncTable(CArchiveIndex& index, const QString& table, std::vector<_ArchiveInfo> found,
                                    FolderLoad& load, const EntrySink& sink, std::stop_token stop) const
{
    auto stored = index.GetArchives(table);
    if (stored.error)
        return stored.error;
    // The first stored row of each file; further rows of the same file are left unmatched and go.
    std::unordered_map<QString, size_t> storedByFile;
    for (size_t i = 0; i < stored.value.size(); ++i)
        storedByFile.try_emplace(EntryKey(stored.value[i]), i);
    std::vector<bool> matched(stored.value.size(), false);

    // All additions and deletions below share this transaction, and every early return, whether an
    // error or a stop, leaves it uncommitted.
    IndexTransaction transaction(index);
    if (transaction.BeginStatus())
        return transaction.BeginStatus();
    BatchedSink batches(sink);
    for (_ArchiveInfo& entry : found) {
        if (stop.stop_requested()) {
            load.stopped = true;
            return std::nullopt;  // nothing is committed
        }
        const auto known = storedByFile.find(EntryKey(entry));
        // Each stored row is used only once. Its identity replaces the found entry without opening
        // the file; an entry with no unused row is read from its file instead.
        if (known != storedByFile.end() && !matched[known->second]) {
            matched[known->second] = true;
            entry = stored.value[known->second];
        } else {
            const int unreadableBefore = load.unreadable;
            if (!Complete(entry, load))
                continue;
            // An unchanged unreadable count means the file was read. An unreadable file is shown
            // but not stored, so a later visit reads it again.
            if (load.unreadable == unreadableBefore)
                if (auto error = index.AddArchive(entry, table))
                    return error;
        }
        batches.Add(entry);
        load.entries.push_back(std::move(entry));
    }
    // Stored rows that no found file claimed, whether of vanished files or duplicates, are deleted
    // by their item.
    for (size_t i = 0; i < stored.value.size(); ++i)
        if (!matched[i])
            if (auto error = index.DeleteArchive(table, stored.value[i].item))
                return error;
    // The commit's own status is returned and becomes the load's error.
    return transaction.Commit();
}

}  // namespace openarchive
