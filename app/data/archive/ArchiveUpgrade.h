#pragma once
// Rewriting an archive of an older version (no directory) in this version. The new file is built from every day
// entry of the old one exactly as stored (deleted and short days, days outside any window and long series kept),
// with the running day and the memory copy read from the device; when the device gives no running day, the old
// file's own running-day block is kept. The new file is written beside the old one and renamed over it once
// complete and on disk; the old file is kept beside it under a name of its own (path.<time>.old), which no later
// backup replaces, as the upgrade keeps nothing of what only this layout has room for. A file of this version
// whose version field is damaged is no older file: the open finds its directory and reads it as what it is.
#include <cstdint>
#include <vector>

#include <QString>

#include "app/data/archive/FileImage.h"
#include "app/data/devicememory/IDeviceMemory.h"

namespace Archive {

// False, with the system's reason in `message`, when the new file or the kept copy could not be written; the
// file at `path` is then as it was. On success `keptPath` names the kept copy.
bool UpgradeArchive(const QString& path, const FileImage& oldBytes, DeviceMemory::IDeviceMemory* device,
                    QString& message, QString& keptPath);

}  // namespace Archive
