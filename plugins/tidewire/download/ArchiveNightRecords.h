#pragma once
// The first family's nights by their records (the 20-byte summary a device keeps of a night), as a download
// compares the nights of an archive with the device's, and what a repair of a damaged archive left out of it.
#include <array>
#include <cstdint>
#include <vector>

#include "app/data/archive/ArchiveDayModel.h"
#include "app/data/archive/ArchiveLayout.h"
#include "app/data/archive/ArchiveReader.h"

namespace tidewire {

using NightRecord = std::array<uint8_t, Archive::kSummarySize>;

// Every stored day of the file, whatever its dates.
Archive::ArchiveOpenOptions EveryDay();

// A night's summary as the device keeps it: the mark of a night the user deleted aside.
NightRecord RecordOf(const Archive::ArchiveDay& night);
std::vector<NightRecord> StoredRecords(const Archive::ArchiveDayModel& days);

// The two records are of one night: alike but for, at most, the date.
bool SameNightAnyDate(NightRecord a, NightRecord b);
bool SameDate(const NightRecord& a, const NightRecord& b);

// Whether the archive a repair wrote (`repaired`) lacks a night the damaged archive held that the device does not
// hold: one the repair could not place or read, which stays in the damaged file kept.
bool LeavesDamagedNightsOut(const std::vector<uint8_t>& damaged, const std::vector<NightRecord>& device,
                            const std::vector<uint8_t>& repaired);

}  // namespace tidewire
