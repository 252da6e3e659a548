#pragma once
// The backup copy of a data file opened from a removable drive: the file is copied there again after each
// write of its patient record or settings.
#include <QString>

struct BackupCopy
{
    QString source;  // the file opened from the removable drive
    QString path;    // its copy; empty when there is none to refresh
};
