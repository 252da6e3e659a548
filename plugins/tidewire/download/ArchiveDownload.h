#pragma once
// The download of a first-family device into an archive file: the scan for new days, the new archive or the
// update of an existing one, read back before it replaces the user's file, the count of new days, and on
// request the running day's detail records.
#include <cstdint>
#include <optional>
#include <span>

#include <QDateTime>

#include "PackedDate.h"
#include "app/data/archive/ArchiveHeader.h"
#include "download/DownloadOutcome.h"

namespace tidewire {

class CDeviceImage;

enum class ArchiveTarget
{
    NewFile,     // a new archive; a file of the same name is kept as ".bak"
    UpdateFile,  // the days are added to the existing archive (its older version kept as ".bak"); an archive that
                 // lacks what it names is not written to
    RepairFile,  // a whole archive of what the damaged one still holds, with the device's days added, replaces it;
                 // the damaged file is kept under the name given
};

// An archive of this version in the data folder that lacks what it names: cut short, blocks it points at cannot
// be read whole, or a pointer names a block where the file holds something else.
struct DamagedArchive
{
    bool identified = false;  // its patient and device blocks can still be read
};

// Nothing for a whole archive, a file that is none of this version, or no file; nothing either for one whose only
// damage is two nights of one date where a copy kept beside it by a repair holds no night it lacks (the repair kept
// both nights, and cannot do more).
std::optional<DamagedArchive> FindDamage(const QString& path);

// A file the open refuses (its header names no archive of a version this program reads) that holds whole day
// entries: what is left of an archive whose header was lost, repaired keeping its nights.
bool HoldsNightsTheOpenRefuses(const QString& path);

// The archive's last-day field as a packed date (the card layout's field is the same).
using Archive::PackedLastDay;

// `keptPath`: where RepairFile keeps the damaged file; unused otherwise. Before anything is written, the nights the
// new file will hold are compared with those the archive at `path` holds as its open reads it and with the device's
// nights after the last of them: where one would be left out, nothing is written (LeavesNights). An update whose new
// nights include one of a date the archive holds with another record writes nothing (DamagedDate): the archive is
// to be repaired, keeping both. A repair whose result would still lack something writes nothing either
// (RepairFailed).
DownloadResult DownloadToArchive(CDeviceImage& image, std::span<const uint8_t, 512> patientSector,
                                 std::span<const uint8_t, 512> deviceSector, const QString& path,
                                 ArchiveTarget target, const QDateTime& now, IDownloadPrompts& prompts,
                                 const QString& keptPath = {});

}  // namespace tidewire
