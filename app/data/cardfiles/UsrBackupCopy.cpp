/*
 * Backs up a user file through the platform copy, where 0 means success.
 */
#include "app/data/cardfiles/UsrBackupCopy.h"

#include "platform/files/FileCopy.h"

namespace VelkFile {

bool CopyToBackup(const QString& source, const QString& target)
{
    return platform::copyFileReplacing(source, target) == 0;
}

}  // namespace VelkFile
