/*
 * Resolves a card file path by trying the exact path first, then by a case-insensitive scan of the
 * folder's files in name order.
 */
#include "app/data/cardfiles/CardFileNames.h"

#include <QDir>
#include <QFileInfo>

namespace VelkFile {

QString FindCardFile(const QString& path)
{
    const QFileInfo exact(path);
    if (exact.isFile())
        return exact.filePath();
    const QDir folder = exact.dir();
    const QString wanted = exact.fileName();
    if (wanted.isEmpty())
        return {};
    // Hidden and system files are listed too, so a card file with those attributes is still found.
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    return {};
}

}  // namespace VelkFile
