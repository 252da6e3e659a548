#pragma once
// Whole-file replacement for user files: the new bytes go to a temporary file in the same folder, which is
// synced; the file it replaces is copied to ".bak" only then; finally the temporary file is renamed into place.
// On any failure the user's file and its older ".bak" stay as they were and no temporary file remains.
#include <cstdint>
#include <span>

#include <QString>

namespace tidewire {

struct ReplaceOutcome
{
    bool ok = false;
    QString message;  // the system's reason when not ok
};

ReplaceOutcome SaveReplacing(const QString& path, std::span<const uint8_t> bytes, bool keepBackup);

}  // namespace tidewire
