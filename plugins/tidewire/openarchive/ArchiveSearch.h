#pragma once
// Finding user files in a folder and learning whose they are: the folder search (the folder and its
// immediate subfolders), the magic test, and the reading of a file's patient and device identity with the
// model label of its device.
#include "plugins/tidewire/archiveindex/ArchiveRecords.h"
#include "plugins/tidewire/archiveindex/DeviceTypeList.h"

#include <QString>

#include <vector>

namespace openarchive {

// What reading a file's identity found.
enum class ArchiveRead
{
    Read,        // an archive; the identity is filled in
    NotArchive,  // readable, but not a user file (wrong magic or too short)
    Unreadable,  // the file could not be opened or read; the identity stays empty
};

class CArchiveSearch
{
public:
    // `openFilePath`: the file the program has open now, accepted as a user file without reading it.
    CArchiveSearch(QString openFilePath, CDeviceTypeList deviceTypes);

    // Appends an entry (fileName and filePath only) for every file of `folder` and of its immediate
    // subfolders whose extension, upper-cased, is `extension` (the whole name counts as the extension when it
    // has no dot). Files are listed by name only, in name order; nothing is read, so a large folder that the
    // index already knows costs no file reads. `folder` ends with "/"; so does each entry's filePath.
    static void ScanFolder(const QString& folder, const QString& extension, std::vector<_ArchiveInfo>& entries);

    // True for the open file and for a readable file that starts with the user-file magic.
    bool IsArchiveFile(const QString& path) const;

    // Fills the patient and device fields of `info` from the file at `path`, reading only its header and
    // the two records, each read checked against the file's end (a block that is absent, out of reach or
    // wrongly tagged reads as zeros).
    ArchiveRead ReadArchiveInfo(_ArchiveInfo& info, const QString& path) const;

private:
    QString m_openFilePath;
    CDeviceTypeList m_deviceTypes;
};

}  // namespace openarchive
