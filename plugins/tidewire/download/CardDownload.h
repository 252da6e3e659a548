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
    RepairFile,  // a whole card file of what the damaged one still holds, with every day of the device whose date
                 // it lacks, replaces it; the damaged file is kept under the name given
};

// `keptPath`: where NewFile and RepairFile keep the file they replace, a name no later download takes. Before the
// file is written, the nights it would hold are compared with those the open reads in the old file and the
// device's nights after the last of them: where one would be left out nothing is written (LeavesNights).
// An update takes the device's nights after the file's last one by sequence value and by date.
DownloadResult DownloadToCard(CCardImage& image, std::span<const uint8_t, 512> deviceSector, const QString& path,
                              CardTarget target, IDownloadPrompts& prompts, const QString& keptPath = {});

}  // namespace tidewire
