#pragma once
// Whole-file replacement of a user's file: the new bytes go to a temporary file in the same folder, which is
// synced; only then is the file it replaces copied to ".bak" or another name (when asked, and when there is
// one); finally the temporary file is renamed into place. On any failure the file and its older copy stay as
// they were and no temporary file remains.
#include <QString>

#include <cstdint>
#include <span>

namespace platform {

struct ReplaceOutcome
{
    bool ok = false;
    QString message;  // the system's reason when not ok
};

ReplaceOutcome saveReplacing(const QString& path, std::span<const uint8_t> bytes, bool keepBackup);
// The same, with the file it replaces copied to `keptPath` (a name not yet taken) instead of ".bak", when there
// is one; a failure leaves no copy there.
ReplaceOutcome saveReplacingKeeping(const QString& path, std::span<const uint8_t> bytes, const QString& keptPath);

}  // namespace platform
