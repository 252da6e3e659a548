#pragma once
// What a second-family device keeps about the day in progress and its newest settings, as the card file stores
// them: the running-day entry made from the device's running-day header, the number of detail records its
// summary stream accounts for, and the newest entry of a ring of records.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tidewire {

inline constexpr size_t kCardRunningHeaderSize = 32;
inline constexpr size_t kRunningDayEntrySize = 16;
inline constexpr size_t kCardSummaryStreamSize = 7680;
// One record a second of use, at most what the device's detail area holds.
inline constexpr uint32_t kMostCardDetailRecords = 43690;

// The 16-byte running-day entry of the card file: the mark 0x7F, the header's date, and its other summary bytes
// where the entry keeps them; the mean pressure is left to be worked out from the summary stream (0xFF).
std::array<uint8_t, kRunningDayEntrySize> RunningDayEntry(std::span<const uint8_t, kCardRunningHeaderSize> header);

// The minutes of use in a summary stream: the pressure entries that mark use, each one minute more than its
// third byte. The stream ends at its first unknown entry type or at an entry that does not fit.
uint32_t StreamMinutesOfUse(std::span<const uint8_t> stream);
// The detail records the running day may hold: 60 a minute of use (60 without use), at most the detail area's.
uint32_t CardDetailRecordCount(std::span<const uint8_t> stream);

// The newest entry of a ring of equal entries, an entry being used when its first byte is not 0xFF: the one
// before the first unused entry that follows a used one. Nothing when no entry is used or none is free.
std::optional<size_t> NewestRingEntry(std::span<const uint8_t> ring, size_t entrySize);

}  // namespace tidewire
