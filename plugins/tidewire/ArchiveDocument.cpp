/*
 * Keeps the archive the plug-in works on. Load opens a file through Archive::OpenArchive and, on
 * success, takes its patient and device blocks through Written, which also marks the document
 * loaded. Serial reads the device block only while the document is loaded.
 */
#include "ArchiveDocument.h"

#include "download/DownloadNames.h"

#include "app/data/archive/ArchiveReader.h"

namespace tidewire {

std::string ArchiveDocument::Serial() const
{
    return loaded ? DeviceSerial(deviceBlock) : std::string();
}

bool ArchiveDocument::Load(const QString& file, DeviceMemory::IDeviceMemory* device, IProgress* progress)
{
    *this = ArchiveDocument();
    if (file.isEmpty())
        return false;
    Archive::ArchiveOpenOptions options;
    options.selectFrom = QDate(2000, 1, 1);
    options.selectTo = QDate(2127, 12, 31);
    options.device = device;
    Archive::ArchiveDayModel days;
    const Archive::ArchiveOpenResult opened = Archive::OpenArchive(file, options, days, progress);
    if (!opened.ok())
        return false;
    Written(file, opened.contents.patientBlock, opened.contents.deviceBlock);
    // Set after Written, which leaves keptCopy untouched.
    keptCopy = opened.contents.keptCopy;
    return true;
}

void ArchiveDocument::Written(const QString& file, const Sector& patient, const Sector& device)
{
    path = file;
    patientBlock = patient;
    deviceBlock = device;
    loaded = true;
}

}  // namespace tidewire
