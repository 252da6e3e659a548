#pragma once
// Rewriting an archive of an older version (no directory) in this version. The new file is built from every day
// entry of the old one exactly as stored (deleted and short days, days outside any window and long series kept),
// with the running day and the memory copy read from the device; when the device gives no running day, the old
// file's own running-day block is kept. The new file is written beside the old one and renamed over it once
// complete and on disk; the old file is kept as path + ".bak".
#include <cstdint>
#include <vector>

#include <QString>

#include "app/data/archive/FileImage.h"
#include "app/data/devicememory/IDeviceMemory.h"

namespace Archive {

// False, with the system's reason in `message`, when the new file or the backup copy could not be written; the
// file at `path` is then as it was.
bool UpgradeArchive(const QString& path, const FileImage& oldBytes, DeviceMemory::IDeviceMemory* device,
                    QString& message);

}  // namespace Archive
