#pragma once
// Replaces the patient record of an archive file: the whole file is rewritten through a temporary file in its
// folder, the previous version kept as ".bak". A file that is no archive, or a failed write, leaves the file
// and its old ".bak" as they were.
#include "PatientFields.h"

#include <QString>

namespace tidewire::patient {

// True when the new record is in the file; otherwise `message` says why not.
bool WriteArchivePatient(const QString& path, const PatientBytes& record, QString& message);

}  // namespace tidewire::patient
