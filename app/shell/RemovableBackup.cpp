/*
 * Copies a file into its own subfolder of a backup folder and returns an error code with the path
 * of the copy.
 */
#include "app/shell/RemovableBackup.h"

#include "platform/files/FileCopy.h"

#include <QFileInfo>

#include <cerrno>

// "D:\Back" gives "D:/Back/"; an empty folder stays empty.
QString BackupFolderOf(const QString& storedFolder)
{
    QString folder = storedFolder;
    folder.replace(u'\\', u'/');
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

BackupOutcome MakeBackupCopy(const QString& file, const QString& backupFolder)
{
    // An empty folder gives ENOENT and no path.
    if (BackupFolderOf(backupFolder).isEmpty())
        return {ENOENT, {}};
    const QFileInfo parts(file);
    const QString name = parts.completeBaseName();
    const QString extension = parts.suffix().isEmpty() ? QString() : QStringLiteral(".") + parts.suffix();
    // "data/log.tar.gz" with "E:/B" gives "E:/B/log.tar/log.tar.gz".
    const QString folder = BackupFolderOf(backupFolder) + name + u'/';
    const QString copy = folder + name + extension;
    if (const int error = platform::createFolders(folder))
        return {error, {}};
    if (const int error = platform::copyFileReplacing(file, copy))
        return {error, {}};
    return {0, copy};
}
