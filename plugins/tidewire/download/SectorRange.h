#pragma once
// The sector loop both memory images share: every sector a byte range touches is read in turn, and a range
// of more than one sector shows its progress.
#include "download/ReadProgress.h"
#include "download/SectorSource.h"

#include <cstdint>

namespace tidewire {

// Progress phases of the sector loop.
enum class ReadPhase { Slots = 0, Days = 1, Index = 2, Detail = 3 };

// The bytes covered by the sectors read (a multiple of 512), or 0 when `readSector` failed for one of them.
template <typename ReadSector>
uint32_t ReadSectorRange(uint32_t start, uint32_t length, ReadPhase phase, IReadProgress* progress,
                         ReadSector readSector)
{
    const uint32_t first = start / kImageSectorBytes;
    const uint32_t last = (start + length - 1) / kImageSectorBytes;
    const int count = static_cast<int>(last - first + 1);
    const bool shown = progress && count > 1;
    if (shown) {
        progress->Show(true);
        progress->Range(count);
    }
    bool read = true;
    for (uint32_t sector = first; sector <= last && read; ++sector) {
        if (shown) {
            progress->Phase(static_cast<int>(phase));
            progress->Position(static_cast<int>(sector - first + 1));
        }
        read = readSector(sector);
    }
    if (shown)
        progress->Show(false);
    return read ? static_cast<uint32_t>(count) * kImageSectorBytes : 0;
}

}  // namespace tidewire
