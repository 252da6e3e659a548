#pragma once
// The removable drive that holds user files in its root folder, where the open-archive command starts on
// its first use in a run.
#include "plugins/tidewire/openarchive/FolderLoader.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace openarchive {

// The root folders of the mounted file systems, in the system's order.
QStringList MountedRoots();

// The first of `roots` that `isRemovable` accepts and whose own folder (not a subfolder) holds a file
// named "*.usr" in any letter case; the root ends with "/".
std::optional<QString> FindRemovableArchiveDrive(const QStringList& roots, const RemovablePredicate& isRemovable);

}  // namespace openarchive
