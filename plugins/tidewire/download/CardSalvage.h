#pragma once
// A whole card file of what a damaged one still holds, built in memory: the device block (the device's own when
// the file's is gone), the patient block (each also where its tag is one bit off), the running day at its place, the settings and usage records where they
// are whole, and every night the open finds (VelkData::FindDayEntries) whose index entry is whole, each list taken
// where its reference names it whole, else where the layout keeps it, with the items the file still holds; the
// last day the download writes, never the damaged header's; the detail reservation empty, as every update leaves
// it. The download then takes every night of the device whose record the file lacks, wherever it lies among the
// nights the file holds.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tidewire {

// Nothing when the bytes are no card file of this layout (VelkData::IsDownloadCardLayout).
std::optional<std::vector<uint8_t>> SalvageCardFile(std::span<const uint8_t> damaged,
                                                    std::span<const uint8_t, 512> deviceSector);

}  // namespace tidewire
