#pragma once
// The archive the first family's downloads work on: the file last loaded or written by this plug-in, with the
// patient and device blocks it holds. It outlives a command; while the program has a file open, a download
// makes it that file first, so that the device is compared with the archive the user sees.
#include "DeviceCommands.h"

#include "app/data/devicememory/IDeviceMemory.h"
#include "app/data/sourcehost/IProgress.h"

#include <QString>

#include <string>

namespace tidewire {

struct ArchiveDocument
{
    QString path;
    Sector patientBlock{};
    Sector deviceBlock{};
    bool loaded = false;
    // Where the last Load kept the file as it was when it brought an older version up to date; empty otherwise.
    QString keptCopy;

    // The serial number of the archive's device; empty when none is loaded or the archive holds none.
    std::string Serial() const;
    // Loads the archive's blocks (an older version is brought up to date first, its running day read through
    // `device`), showing the load on `progress`; false leaves the document empty.
    bool Load(const QString& file, DeviceMemory::IDeviceMemory* device, IProgress* progress);
    // Takes the blocks of the archive just written.
    void Written(const QString& file, const Sector& patient, const Sector& device);
};

}  // namespace tidewire
