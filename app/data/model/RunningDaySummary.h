#pragma once
// The running day: the day in progress, which the device keeps in the user file's 0xF4 block as a 16-byte day
// header and a raw event stream until the day is over. Summarising it builds, in memory, the 64-byte day record
// and the per-day blocks that the device would have stored, so that the day list, the statistics and the charts
// treat the running day like any other day.
//
// The user-file reader finds the bytes (every span below lies wholly inside the file), owns the result and hands
// out the record and its blocks; the summary itself only computes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace VelkFile {

constexpr size_t kRunningDayHeaderSize = 16;    // the day header ("D1")
constexpr size_t kRunningDayStreamSize = 7680;  // the event stream ("D2") at most
constexpr size_t kRunningDayRecordSize = 64;    // the long form of a day record
constexpr size_t kRunningDayBlockCount = 7;     // blocks 0x81 to 0x87
constexpr size_t kBlockListEntrySize = 5;       // tag, u32 reference
constexpr size_t kRunningDayListEntries = kRunningDayBlockCount + 1;  // the blocks, then the end tag 0xFF

// What the summary reads of the user file.
struct RunningDaySource
{
    std::span<const uint8_t> header;       // the 16 bytes of the day header
    uint8_t tagAfterHeader = 0;            // the byte after the header: 0xD2 when the event stream follows
    std::span<const uint8_t> eventStream;  // the event stream, at most 7680 bytes
    uint32_t formatVersion = 0;            // the user file's version word (header offset 4)
    uint32_t formatFlags = 0;              // the user file's format flags
    // The per-day extra record that the directory's 0xD3 entry names, from its tag to the end of the file;
    // empty when the file has none.
    std::span<const uint8_t> dayExtra;
};

// The running day's record and blocks. Owned by the user-file reader and reused by the next summary (blocks
// grow but are not shrunk).
struct RunningDay
{
    // The 64-byte day record (its first word is 64), directly followed by its block list: eight 5-byte entries
    // (tag, u32 reference), in the order 0x81, 0x82, 0x83, 0x84, 0x86, 0x87, 0x85, then the end tag 0xFF; an
    // empty 0x85 block's entry holds the end tag instead. A reference names one of `blocks` by that block's tag.
    std::array<uint8_t, kRunningDayRecordSize + kRunningDayListEntries * kBlockListEntrySize> record{};
    // The blocks in block-list order, each laid out as in the file: tag, item count (u32), then the items.
    std::array<std::vector<uint8_t>, kRunningDayBlockCount> blocks;
    // The per-day extra record is the running day's and names more items than the file holds after it: the 0x85
    // block is left empty.
    bool extraCutShort = false;
};

// Builds the running day's record and blocks from the source into `day`. False, and nothing to use in `day`,
// when the header's byte 4 is not 0xFF or the event stream does not follow the header.
bool SummariseRunningDay(const RunningDaySource& source, RunningDay& day);

}  // namespace VelkFile
