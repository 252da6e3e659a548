/*
 * Builds the card file's running-day entry from a device's running-day header, and reads the
 * summary stream and rings that go with it. StreamMinutesOfUse walks the stream's typed entries by
 * their fixed lengths, CardDetailRecordCount turns those minutes into detail records, and
 * NewestRingEntry follows used entries around a circular ring to its newest one.
 */
#include "download/CardRunningDay.h"

#include <algorithm>

namespace tidewire {

namespace {

constexpr uint8_t kRunningDayMark = 0x7F;
constexpr uint8_t kNotSummarised = 0xFF;
constexpr uint8_t kPressureEntry = 0x01;
constexpr uint8_t kUnusedRingEntry = 0xFF;

// The length of a summary-stream entry of this type, 0 for a type that ends the stream.
size_t StreamEntryLength(uint8_t type)
{
    switch (type) {
    case 0x01:
    case 0x10: return 3;
    case 0x04:
    case 0x05: return 5;
    case 0x08:
    case 0x09: return 4;
    case 0x11: return 9;
    case 0x12: return 13;
    default: return 0;
    }
}

}  // namespace

std::array<uint8_t, kRunningDayEntrySize> RunningDayEntry(std::span<const uint8_t, kCardRunningHeaderSize> header)
{
    std::array<uint8_t, kRunningDayEntrySize> entry{};
    entry[0] = kRunningDayMark;
    entry[1] = header[2];
    entry[2] = header[3];
    entry[3] = header[5];
    entry[4] = kNotSummarised;
    entry[5] = header[7];
    entry[6] = header[8];
    entry[7] = header[10];
    entry[8] = header[11];
    std::copy_n(header.begin() + 12, 5, entry.begin() + 9);
    entry[14] = header[18];
    entry[15] = header[19];
    return entry;
}

uint32_t StreamMinutesOfUse(std::span<const uint8_t> stream)
{
    uint32_t minutes = 0;
    for (size_t at = 0; at < stream.size();) {
        const size_t length = StreamEntryLength(stream[at]);
        // Comparing against size minus at keeps at plus length from overflowing; an entry running
        // past the end stops the walk instead of being read.
        if (length == 0 || length > stream.size() - at)
            break;
        // Example: the entry 01 05 1D adds 0x1D + 1 = 30 minutes; a zero second byte adds nothing.
        if (stream[at] == kPressureEntry && stream[at + 1] != 0)
            minutes += stream[at + 2] + 1u;
        at += length;
    }
    return minutes;
}

uint32_t CardDetailRecordCount(std::span<const uint8_t> stream)
{
    // Example: 0 minutes gives 60 records, 30 minutes 1800, and 800 minutes gives 48000, capped to
    // 43690.
    const uint32_t minutes = StreamMinutesOfUse(stream);
    // A stream of 7680 bytes holds at most 2560 entries of 256 minutes: no overflow.
    return std::min(minutes == 0 ? 60u : 60u * minutes, kMostCardDetailRecords);
}

std::optional<size_t> NewestRingEntry(std::span<const uint8_t> ring, size_t entrySize)
{
    // An entry size of 0 counts as no entries, which avoids dividing by zero and yields nothing.
    const size_t entries = entrySize == 0 ? 0 : ring.size() / entrySize;
    const auto used = [&](size_t entry) { return ring[entry * entrySize] != kUnusedRingEntry; };
    size_t first = 0;
    while (first < entries && !used(first))
        ++first;
    if (first == entries)
        return std::nullopt;
    size_t entry = first;
    // Example: entries used, used, unused, used start at 0, and entry 1 is newest because 2 is
    // unused; the entries + 2 bound ends a ring with no unused entry.
    for (size_t step = 0; step < entries + 2; ++step) {
        const size_t next = (entry + 1) % entries;
        if (!used(next))
            return entry;
        entry = next;
    }
    return std::nullopt;
}

}  // namespace tidewire
