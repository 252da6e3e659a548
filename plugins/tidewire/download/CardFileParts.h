#pragma once
// The parts of the card layout that a new card file and a salvaged one are both written from: the fixed part
// before the day entries (header, device, patient, running day, settings, usage, directory, empty detail
// reservation and day list block), and a day entry with its five lists appended at the end of the file.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "download/CardFileLayout.h"

namespace tidewire {

void PutLe32(std::vector<uint8_t>& file, size_t at, uint32_t value);
void AppendLe32(std::vector<uint8_t>& file, uint32_t value);
void Append(std::vector<uint8_t>& file, std::span<const uint8_t> bytes);

// What goes into the fixed part. An empty span gives the block with its tag and zeros (the settings with their
// checksum); an empty running day leaves its room zeroed and the header naming none.
struct CardFixedBlocks
{
    std::span<const uint8_t> device;      // the device sector, 512 bytes
    std::span<const uint8_t> patient;     // the patient sector, 512 bytes
    std::span<const uint8_t> runningDay;  // the whole running-day block
    std::span<const uint8_t> settings;    // the whole settings block
    std::span<const uint8_t> usage;       // the whole usage block
    uint32_t lastDay = cardfile::kFixedLastDay;
    uint32_t created = cardfile::kNoStamp;
};

// `file` becomes the fixed part, its day list block counting `days` entries from right after it.
void StartCardFile(std::vector<uint8_t>& file, const CardFixedBlocks& blocks, uint32_t days);

// The detail block of a file without detail records: its head zeroed, its room erased.
std::vector<uint8_t> EmptyDetailBlock();

// A day entry at the end of the file: the next entry's offset (right after this day's lists), the 64-byte index
// entry, the references of the five lists, then the lists, each whole (tag, count, items) in list order.
void AppendDayEntry(std::vector<uint8_t>& file, std::span<const uint8_t> indexEntry,
                    const std::array<std::span<const uint8_t>, 5>& lists);

}  // namespace tidewire
