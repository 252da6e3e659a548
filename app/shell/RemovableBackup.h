#pragma once
// The backup copy of a data file opened from a removable drive: `backup folder/name/name.ext`, so that the
// data stay on the computer when the card goes.
#include <QString>

struct BackupOutcome
{
    int error = 0;     // 0, or the system's error number of the step that failed
    QString copyPath;  // the copy, when it was made
};

// The backup folder as the settings store it, with '/' for every '\' an older database may hold and a
// trailing '/'.
QString BackupFolderOf(const QString& storedFolder);

// Copies `file` into its own folder under `backupFolder`, creating the folders it needs and replacing an
// older copy.
BackupOutcome MakeBackupCopy(const QString& file, const QString& backupFolder);
