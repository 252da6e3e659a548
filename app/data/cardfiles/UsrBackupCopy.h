#pragma once
// The backup copy of a user file opened from a removable drive.
#include <QString>

namespace VelkFile {

// Copies the file `source` to `target`, replacing an existing copy only once the new one is complete and on
// disk. False when the source cannot be read or the copy cannot be written; the old copy is then left as it was.
bool CopyToBackup(const QString& source, const QString& target);

}  // namespace VelkFile
