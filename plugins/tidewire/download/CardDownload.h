#pragma once
// The download of a second-family device into a card-layout user file: the scan for the days after the file's
// last one, the new file or the update of the existing one built in memory before it replaces the user's file
// (the older version kept as ".bak"), the count of new days, and on request the running day's detail records.
#include <cstdint>
#include <span>

#include <QString>

#include "download/DownloadOutcome.h"

namespace tidewire {

class CCardImage;

enum class CardTarget
{
    NewFile,     // a new card file; a file of the same name is kept as ".bak"
    UpdateFile,  // the days are added to the existing card file (its older version kept as ".bak")
};

DownloadResult DownloadToCard(CCardImage& image, std::span<const uint8_t, 512> deviceSector, const QString& path,
                              CardTarget target, IDownloadPrompts& prompts);

}  // namespace tidewire
