#pragma once
// Whole-file copies and folder creation that report the system's error number, for messages that show it.
#include <QString>

namespace platform {

// Creates the folder and any missing parents. 0 when it exists afterwards, else the system's error number.
int createFolders(const QString& path);

// Copies `source` to `target` through a temporary file in the target's folder that is synced and then renamed
// over any older copy, with the source's permission bits. 0 on success, else the system's error number; the
// older copy is then left as it was and no temporary file remains.
int copyFileReplacing(const QString& source, const QString& target);

}  // namespace platform
