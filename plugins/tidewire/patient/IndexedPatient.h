#pragma once
// Brings the archive index's patient columns of one user file up to date, in the index table of the file's
// folder and in that of the folder above it (where the file was found by a search of the parent).
#include "PatientFields.h"

#include "plugins/tidewire/archiveindex/ArchiveRecords.h"
#include "plugins/tidewire/archiveindex/IndexError.h"

#include <QString>

namespace tidewire::patient {

// The index entry's patient columns: name and address cut to 47 bytes on a character boundary.
_ArchiveInfo IndexEntryOf(const PatientBytes& record);
// The folder of a file as the index keeps folders: normalised, with a trailing '/'.
QString IndexFolderOf(const QString& filePath);
// The folder above such a folder, in the same form; the folder itself for the root.
QString ParentIndexFolder(const QString& folder);

IndexStatus UpdateIndexedPatient(const QString& databasePath, const QString& filePath, const PatientBytes& record);

}  // namespace tidewire::patient
