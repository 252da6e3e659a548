#pragma once
// Where a user's file that a write replaces whole is kept: beside it, under a name of its own that no later
// write or backup reuses.
#include <QString>
#include <QStringList>

class QDateTime;

namespace platform {

// <path>.<yyyyMMdd-HHmmss>.old, numbered (-2, -3, ...) when that name is taken.
QString keptCopyPath(const QString& path, const QDateTime& now);

// The copies of the file at path kept beside it under keptCopyPath's names, in the order of their names.
QStringList keptCopies(const QString& path);

}  // namespace platform
