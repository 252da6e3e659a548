/*
 * Names and finds the timestamped copies kept beside a file. keptCopyPath builds a name from the
 * path and the time, adding -2, -3 and so on until the name is free. keptCopies lists the files in
 * that folder whose names fit the same pattern.
 */
#include "platform/files/KeptCopy.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace platform {

QString keptCopyPath(const QString& path, const QDateTime& now)
{
    const QString stamped = path + u'.' + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString kept = stamped + QStringLiteral(".old");
    for (int other = 2; QFileInfo::exists(kept); ++other)
        kept = stamped + u'-' + QString::number(other) + QStringLiteral(".old");
    return kept;
}

QStringList keptCopies(const QString& path)
{
    const QFileInfo file(path);
    // The file name is escaped so that dots or brackets in it match literally; the optional "-N"
    // group accepts the numbered names.
    const QRegularExpression name(u'^' + QRegularExpression::escape(file.fileName()) +
                                  QStringLiteral("\\.\\d{8}-\\d{6}(-\\d+)?\\.old$"));
    QStringList kept;
    for (const QString& entry : file.dir().entryList(QDir::Files, QDir::Name)) {
        if (name.match(entry).hasMatch())
            kept << file.dir().filePath(entry);
    }
    return kept;
}

}  // namespace platform
