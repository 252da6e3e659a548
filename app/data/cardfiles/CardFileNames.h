#pragma once
// Card files are named without regard to case on the card, but a copy on a case-sensitive file system keeps
// whatever case it was written with: "X1234.BPD" may be "x1234.bpd" on disk.
#include <QString>

namespace VelkFile {

// The existing regular file whose path equals `path` when compared without regard to the case of its file
// name (the folders must match exactly). The exact name wins when it exists; among several other matches the
// first in name order. Empty when there is none.
QString FindCardFile(const QString& path);

// Whether such a file exists.
inline bool CardFileExists(const QString& path)
{
    return !FindCardFile(path).isEmpty();
}

}  // namespace VelkFile
