#pragma once
// A first-family day record: its 32-byte head (a copy of its index entry) and the lists after it, turned into
// an archive day. Heads keep the date, minutes and events an hour, the address and the first count high byte
// first on the device; the scan turns them in place, as the helpers here name.
#include <array>
#include <cstdint>
#include <span>

#include "app/data/archive/ArchiveDay.h"

namespace tidewire {

inline constexpr size_t kRecordHeadSize = 32;

struct RecordCounts
{
    uint32_t runs = 0;       // N81, 2 bytes each
    uint32_t apneas = 0;     // N83, 3 bytes each
    uint32_t hypopneas = 0;  // N84, 3 bytes each
    uint32_t snore = 0;      // N82, 2 bytes each (value, minutes)
    uint32_t leak = 0;       // N86, 2 bytes each

    uint32_t RecordLength() const;
};

uint16_t Be16(const uint8_t* bytes);
uint32_t Be32(const uint8_t* bytes);
// The head's date (bytes 1-2, high byte first as the device keeps it).
uint16_t HeadDate(std::span<const uint8_t, kRecordHeadSize> head);
// Turns bytes 1, 7 and 14 of the head into low byte first.
void TurnHeadWords(std::span<uint8_t, kRecordHeadSize> head);
// Turns the address (16-19) and the first count (20-21) into low byte first and returns the address.
uint32_t TurnAddressAndRuns(std::span<uint8_t, kRecordHeadSize> head);
// The counts of a head whose first count has been turned.
RecordCounts CountsOf(std::span<const uint8_t, kRecordHeadSize> head);
// Limits the counts to a record of maxRecordLength bytes, spending the room in list order, and writes the
// limited counts back into the head.
RecordCounts ClampCounts(std::span<uint8_t, kRecordHeadSize> head, uint32_t maxRecordLength);
// The archive day of a turned head and the record's lists (at least RecordLength - 32 bytes).
void FillDayFromRecord(Archive::ArchiveDay& day, std::span<const uint8_t, kRecordHeadSize> head,
                       std::span<const uint8_t> lists, const RecordCounts& counts);

}  // namespace tidewire
