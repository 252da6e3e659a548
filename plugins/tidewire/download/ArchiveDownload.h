#pragma once
// The download of a first-family device into an archive file: the scan for new days, the new archive or the
// update of an existing one, read back before it replaces the user's file, the count of new days, and on
// request the running day's detail records.
#include <cstdint>
#include <optional>
#include <span>

#include <QDateTime>

#include "PackedDate.h"
#include "download/DownloadOutcome.h"

namespace tidewire {

class CDeviceImage;

enum class ArchiveTarget
{
    NewFile,     // a new archive; a file of the same name is kept as ".bak"
    UpdateFile,  // the days are added to the existing archive (its older version kept as ".bak")
};

// The archive's last-day field (year << 16 | month << 8 | day) as a packed date; 0 for 0, nothing for a year
// the packed date cannot hold.
std::optional<PackedDate> PackedLastDay(uint32_t lastDayField);

DownloadResult DownloadToArchive(CDeviceImage& image, std::span<const uint8_t, 512> patientSector,
                                 std::span<const uint8_t, 512> deviceSector, const QString& path,
                                 ArchiveTarget target, const QDateTime& now, IDownloadPrompts& prompts);

}  // namespace tidewire
