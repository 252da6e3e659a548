#pragma once
// The download of a second-family device into a card-layout user file: the scan for the days after the file's
// last one, the new file, the update of the existing one or the repair of a damaged one built in memory before
// it replaces the user's file (an updated file's older version kept as ".bak", a file replaced by another kept
// under a name of its own), the count of new days, and on request the running day's detail records.
#include <cstdint>
#include <span>

#include <QString>

#include "download/DownloadOutcome.h"

namespace tidewire {

class CCardImage;

enum class CardTarget
{
    NewFile,     // a new card file; a file of the same name is kept under the name given (as ".bak" without one)
    UpdateFile,  // the days are added to the existing card file (its older version kept as ".bak"), after the
                 // last day its chain reaches whole
    RepairFile,  // a whole card file of what the damaged one still holds, with every day of the device whose
                 // record it lacks, replaces it; the damaged file is kept under the name given
};

// `keptPath`: where NewFile and RepairFile keep the file they replace, a name no later download takes; a repair
// that leaves out a night the damaged file held (one the open cannot place, or whose entry it cannot read whole) and
// the device does not supply names it in the result (`nightsLeftIn`), the night staying there. Before the file is
// written, the nights it would hold are compared, record by record, with every night of the old file and the
// device's nights after the last of them: where one would be left out nothing is written (LeavesNights).
// An update takes the device's nights after the file's last one by sequence value and by date. Where the device's
// nights show that a night's date in the file is damaged, nothing is written (DamagedDate): the file holds a night
// of the date of one the update takes, with another record (a second record of the date would hide one of them), or
// it lacks the date of a night of the device that the update does not take (one before the file's last night).
DownloadResult DownloadToCard(CCardImage& image, std::span<const uint8_t, 512> deviceSector, const QString& path,
                              CardTarget target, IDownloadPrompts& prompts, const QString& keptPath = {});

// Whether an earlier repair already kept everything it could of the damaged card file at path (`file`, its bytes):
// a repair would write the file as it stands, its detail reservation aside (every download writes that anew), as
// where it holds two records of one date, and a copy of the file kept beside it holds nights, each of which the file
// still holds. Such a file is updated as a whole one: the repair is asked once.
bool RepairedAsFarAsItCan(const QString& path, std::span<const uint8_t> file,
                          std::span<const uint8_t, 512> deviceSector);

}  // namespace tidewire
