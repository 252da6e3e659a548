#pragma once
// Whether a file lies on a removable drive: on a block device whose kernel `removable` flag is 1 (a
// partition takes its disk's flag), or on a file system mounted under one of the places where the desktop
// mounts removable media. The kernel's device tree, the mount table and those places are parameters, so
// tests can point the probe at a tree and a table of their own.
#include <QString>
#include <QStringList>

namespace platform {

class RemovableDrives
{
public:
    struct Sources
    {
        QString sysfsRoot = QStringLiteral("/sys");
        QString mountTable = QStringLiteral("/proc/self/mounts");
        QStringList mediaRoots = {QStringLiteral("/media"), QStringLiteral("/run/media")};
    };

    RemovableDrives() = default;
    explicit RemovableDrives(Sources sources) : m_sources(std::move(sources)) {}

    // False for a path that does not exist or whose file system the mount table does not name.
    bool IsOnRemovableDrive(const QString& path) const;

private:
    struct Mount
    {
        QString device;
        QString mountPoint;
    };

    bool FindMount(const QString& canonicalPath, Mount& mount) const;
    bool IsRemovableDevice(const QString& device) const;
    bool IsUnderMediaRoot(const QString& mountPoint) const;

    Sources m_sources;
};

}  // namespace platform
