#include "platform/files/KeptCopy.h"

#include <QDateTime>
#include <QFileInfo>

namespace platform {

QString keptCopyPath(const QString& path, const QDateTime& now)
{
    const QString stamped = path + u'.' + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString kept = stamped + QStringLiteral(".old");
    for (int other = 2; QFileInfo::exists(kept); ++other)
        kept = stamped + u'-' + QString::number(other) + QStringLiteral(".old");
    return kept;
}

}  // namespace platform
