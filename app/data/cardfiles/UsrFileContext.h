#pragma once
// What the user-file reader needs of the program around it. The caller wires these to the program's state (the
// settings, the backup copy of a file from a removable drive, the current data source); each is asked when it
// is needed, so a backup path set after the file opened is honoured by the next write. The model family is
// asked once at each open, as soon as the file's own records are read, and holds until the file closes. Whatever is left unset
// reads as "no": nothing is reported, no day is dropped, no backup is made, and the model family is taken from
// the file's own device records.
#include <functional>

#include <QString>

#include "app/data/cardfiles/INotifier.h"
#include "app/data/model/BackupCopy.h"

namespace VelkFile {

struct UsrFileContext
{
    // Receives "FileError" when the file's mandatory blocks cannot be read and "ErrBakFile" when the backup copy
    // cannot be refreshed.
    INotifier* notifier = nullptr;
    // Whether records of days that the user deleted are left out of the day list (the "show invalid" setting).
    std::function<bool()> dropDeletedDays;
    // The backup copy that the file is copied to again after each write of the patient record or the settings.
    std::function<BackupCopy()> backupCopy;
    // The model family text of the program's current data source when that is a memory-card source; empty when
    // there is none, and the reader then works it out from its own device records by the same rule.
    std::function<QString()> currentModelFamily;
};

}  // namespace VelkFile
