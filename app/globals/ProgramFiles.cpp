/*
 * Builds paths to image files under the program folder's Image subfolder.
 */
#include "app/globals/ProgramFiles.h"

#include "platform/folders/Folders.h"

#include <QDir>

QString ProgramImagePath(const QString& relative)
{
    return QDir(platform::programFolder()).filePath(QStringLiteral("Image/") + relative);
}
