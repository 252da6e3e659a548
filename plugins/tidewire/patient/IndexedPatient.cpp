/*
 * Updates the patient name, gender and address that the archive index keeps for one user file.
 * IndexEntryOf builds these columns from the record. IndexFolderOf and ParentIndexFolder give the
 * two folders whose tables may hold the file. UpdateIndexedPatient opens the index database,
 * updates the file's row under each folder's table and then closes it.
 */
#include "IndexedPatient.h"

#include "plugins/tidewire/archiveindex/ArchiveIndex.h"

#include <filesystem>

namespace tidewire::patient {

namespace {

constexpr std::size_t kIndexTextBytes = 47;  // the index entry's 48 bytes less a terminator

QString withSeparator(const std::filesystem::path& folder)
{
    // generic_string uses '/' as its separator, so folders come out in the same form the index
    // uses.
    QString text = QString::fromStdString(folder.generic_string());
    if (!text.endsWith(QLatin1Char('/')))
        text += QLatin1Char('/');
    return text;
}

IndexStatus updateFolder(CArchiveIndex& index, const QString& folder, const _ArchiveInfo& entry,
                         const QString& fileName, const QString& fileFolder)
{
    const IndexResult<std::optional<_PathInfo>> found = index.FindPath(folder);
    if (!found.ok())
        return found.error;
    // A folder with no index table is not an error: an empty status is returned and nothing
    // changes.
    if (!found.value)
        return std::nullopt;
    // fileFolder stays the file's own folder, even when the table belongs to the parent.
    return index.UpdatePatient(found.value->tableName, entry, fileName, fileFolder);
}

}  // namespace

_ArchiveInfo IndexEntryOf(const PatientBytes& record)
{
    _ArchiveInfo entry;
    entry.patientName = cutUtf8(fieldText(fieldOf(record, kNameField)), kIndexTextBytes);
    entry.gender = static_cast<char>(record[kSexAt]);
    entry.address = cutUtf8(fieldText(fieldOf(record, kAddressField)), kIndexTextBytes);
    return entry;
}

QString IndexFolderOf(const QString& filePath)
{
    // For example, "/data/a/../b/x.usr" normalises to "/data/b/x.usr" and gives "/data/b/".
    return withSeparator(std::filesystem::path(filePath.toStdString()).lexically_normal().parent_path());
}

QString ParentIndexFolder(const QString& folder)
{
    const std::filesystem::path path = std::filesystem::path(folder.toStdString()).lexically_normal();
    // After normalising, a folder with a trailing '/' has no filename, so the separator is dropped
    // first. For example, "/data/b/" becomes "/data/b", whose parent gives "/data/". The root "/"
    // has no relative path and maps to itself.
    const std::filesystem::path withoutSeparator = path.has_filename() ? path : path.parent_path();
    return withSeparator(withoutSeparator.has_relative_path() ? withoutSeparator.parent_path() : withoutSeparator);
}

IndexStatus UpdateIndexedPatient(const QString& databasePath, const QString& filePath, const PatientBytes& record)
{
    const _ArchiveInfo entry = IndexEntryOf(record);
    const QString folder = IndexFolderOf(filePath);
    const QString fileName = QString::fromStdString(std::filesystem::path(filePath.toStdString()).filename().string());
    CArchiveIndex index;
    if (IndexStatus opened = index.Open(databasePath))
        return opened;
    IndexStatus status = updateFolder(index, folder, entry, fileName, folder);
    const QString parent = ParentIndexFolder(folder);
    // The parent is tried only when the first update did not fail and the folder is not the root;
    // an error from either update ends the updates.
    if (!status && parent != folder)
        status = updateFolder(index, parent, entry, fileName, folder);
    // The index is closed even after a failed update, and the update's error is returned in
    // preference to a close error.
    const IndexStatus closed = index.Close();
    return status ? status : closed;
}

}  // namespace tidewire::patient
