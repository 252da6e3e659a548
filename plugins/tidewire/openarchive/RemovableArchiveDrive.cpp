/*
 * Picks the start folder for a first use. MountedRoots gives the candidate roots in the system's
 * order. FindRemovableArchiveDrive normalises each root, asks the predicate, then lists the root
 * folder itself.
 */
#include "plugins/tidewire/openarchive/RemovableArchiveDrive.h"

#include <QDir>
#include <QStorageInfo>

namespace openarchive {

QStringList MountedRoots()
{
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        roots.push_back(volume.rootPath());
    return roots;
}

std::optional<QString> FindRemovableArchiveDrive(const QStringList& roots, const RemovablePredicate& isRemovable)
{
    // With no predicate, no root can count as removable, so there is no result.
    if (!isRemovable)
        return std::nullopt;
    for (const QString& root : roots) {
        const QString folder = NormalFolder(root);
        // A root that NormalFolder turns into an empty string is skipped without being tested.
        if (folder.isEmpty() || !isRemovable(folder))
            continue;
        // Only plain files, hidden ones included, are listed, and subfolders are never searched.
        const QDir dir(folder, QStringLiteral("*.usr"), QDir::Name, QDir::Files | QDir::Hidden);
        if (!dir.entryList().isEmpty())
            return folder;
    }
    return std::nullopt;
}

}  // namespace openarchive
