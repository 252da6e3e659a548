/*
 * Decides whether a path lies on a removable drive by resolving it to its canonical form and
 * finding the mount that holds it in the mount table. It then checks that mount's device against
 * the kernel's block-device flags, or its mount point against the media roots. Every source is
 * read from m_sources afresh on each query, so no state is kept between calls. Any step that
 * cannot open, read or resolve something answers false.
 */
#include "platform/drives/RemovableDrives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

// The mount table writes a space, tab, newline and backslash in a field as an octal escape ("\040").
QString UnescapeMountField(const QByteArray& field)
{
    QByteArray plain;
    plain.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // True when the byte at `at` is a digit from '0' to `last`; the first digit of an escape
        // may be at most 3, so the value fits in a byte.
        const auto digit = [&field](qsizetype at, char last) { return field[at] >= '0' && field[at] <= last; };
        // Requiring i + 3 < size keeps all three digits inside the field; a backslash with fewer
        // digits after it is copied as it stands.
        const bool octal = field[i] == '\\' && i + 3 < field.size() && digit(i + 1, '3') && digit(i + 2, '7') &&
                           digit(i + 3, '7');
        if (octal) {
            // Example: "\040" gives 0*64 + 4*8 + 0 = 32, a space.
            plain += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            plain += field[i];
        }
    }
    return QString::fromUtf8(plain);
}

bool IsInside(const QString& path, const QString& folder)
{
    // The root folder holds every absolute path; the general test below would look for a "//"
    // prefix instead.
    if (folder == QLatin1String("/"))
        return path.startsWith(u'/');
    // The separator after the folder keeps /media/usb from claiming /media/usb2.
    return path == folder || path.startsWith(folder + u'/');
}

QByteArray FirstLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Only the first line, trimmed, so a flag file holding "1\n" compares equal to "1"; an
    // unreadable file gives an empty array.
    return file.readLine().trimmed();
}

}  // namespace

bool RemovableDrives::IsOnRemovableDrive(const QString& path) const
{
    // canonicalFilePath follows links and is empty for a missing path, so the mount points are
    // compared with the real place.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    Mount mount;
    if (canonical.isEmpty() || !FindMount(canonical, mount))
        return false;
    return IsRemovableDevice(mount.device) || IsUnderMediaRoot(mount.mountPoint);
}

// The mount with the longest mount point that holds the path; a later entry for the same place wins, as
// it hides the earlier one.
bool RemovableDrives::FindMount(const QString& canonicalPath, Mount& mount) const
{
    QFile table(m_sources.mountTable);
    if (!table.open(QIODevice::ReadOnly))
        return false;
    bool found = false;
    while (!table.atEnd()) {
        // simplified() turns runs of spaces and tabs into one space, so the device is field 0 and
        // the mount point is field 1.
        const QList<QByteArray> fields = table.readLine().simplified().split(' ');
        if (fields.size() < 2)
            continue;
        const QString mountPoint = UnescapeMountField(fields[1]);
        if (!IsInside(canonicalPath, mountPoint))
            continue;
        // Using >= lets a later entry for the same mount point replace an earlier one; for
        // /media/usb/a, entries /, /media/usb and /media/usb again leave the last one.
        if (!found || mountPoint.size() >= mount.mountPoint.size()) {
            mount = {UnescapeMountField(fields[0]), mountPoint};
            found = true;
        }
    }
    return found;
}

// The device's entry in the kernel's block class; a partition's flag is its disk's, one folder up.
bool RemovableDrives::IsRemovableDevice(const QString& device) const
{
    if (!device.startsWith(QLatin1String("/dev/")))
        return false;
    // A device given as a link resolves to the real node, whose name is the one the block class
    // lists; a device that does not resolve keeps its own name.
    const QString resolved = QFileInfo(device).canonicalFilePath();
    const QString name = QFileInfo(resolved.isEmpty() ? device : resolved).fileName();
    if (name.isEmpty())
        return false;
    // Canonicalising the class entry follows its link into the device tree, so that the folder one
    // level up is the disk when the entry is a partition.
    QString entry = QFileInfo(m_sources.sysfsRoot + QStringLiteral("/class/block/") + name).canonicalFilePath();
    if (entry.isEmpty())
        return false;
    if (QFileInfo::exists(entry + QStringLiteral("/partition")))
        entry = QFileInfo(entry).path();
    return FirstLine(entry + QStringLiteral("/removable")) == "1";
}

bool RemovableDrives::IsUnderMediaRoot(const QString& mountPoint) const
{
    for (const QString& root : m_sources.mediaRoots) {
        const QString place = QDir::cleanPath(root);
        // Only mounts strictly below a root count, not the root itself; cleanPath drops a trailing
        // slash, so "/media/" and "/media" compare alike.
        if (!place.isEmpty() && mountPoint != place && IsInside(mountPoint, place))
            return true;
    }
    return false;
}

}  // namespace platform
