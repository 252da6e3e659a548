/*
 * Builds the running day's 64-byte record, its block list and seven blocks from the day header,
 * the event stream and the per-day extra record. The stream is walked twice: the first walk counts
 * each block's entries so MakeBlock can size the blocks, the second copies entries into them and
 * feeds RunningDayTotals. Short-form snore and leak pairs are gathered instead and placed on the
 * pressure time line afterwards. Totals go into the record before its checksum, and the block list
 * is written last.
 */
#include "app/data/model/RunningDaySummary.h"

#include <algorithm>

#include "app/data/model/RunningDayLevels.h"
#include "app/data/model/RunningDayStream.h"
#include "app/data/model/RunningDayTotals.h"
#include "platform/bytes/ByteFields.h"

namespace VelkFile {

namespace {

constexpr uint8_t kStreamTag = 0xD2;
constexpr uint8_t kDayExtraTag = 0xD3;
constexpr uint8_t kListEndTag = 0xFF;
constexpr size_t kBlockHeadSize = 5;     // tag, item count (u32)
constexpr size_t kDayExtraHeadSize = 11;  // tag, date (u16), a 32-bit word, item count (u32)
constexpr uint32_t kFlagShortExtraItems = 1;
constexpr uint32_t kFlagLengthPrefixed = 4;

// The blocks in block-list order, with the stream type that fills each and its item size.
struct BlockKind
{
    uint8_t tag;
    uint8_t streamType;
    size_t itemSize;
};
// Blocks are indexed by position in this table, so its order is the block-list order; the 0x85
// entry has no stream type and is filled only by LoadDayExtra.
constexpr std::array<BlockKind, kRunningDayBlockCount> kBlocks{{
    {0x81, StreamType::Pressure, 2},
    {0x82, StreamType::Snore, 4},
    {0x83, StreamType::ObstructiveApnea, 3},
    {0x84, StreamType::Hypopnea, 3},
    {0x86, StreamType::Leak, 4},
    {0x87, StreamType::CentralApnea, 3},
    {0x85, 0, 0},  // item size from the format flags
}};
constexpr size_t kPressureBlock = 0;
constexpr size_t kSnoreBlock = 1;
constexpr size_t kLeakBlock = 4;
constexpr size_t kExtraBlock = 6;

// Level entries of the short form (value, minutes) carry no start minute: they become pairs to place, not items.
bool IsLevelPair(const StreamEntry& entry, const StreamLayout& layout)
{
    return layout.encoding == StreamEncoding::Fixed && layout.fixedLevelSize == 2 &&
           (entry.type == StreamType::Snore || entry.type == StreamType::Leak);
}

size_t BlockOfStreamType(uint8_t type)
{
    // The search stops before the 0x85 entry, so its stream type 0 never matches; an unmatched
    // type gives kBlocks.size().
    for (size_t i = 0; i < kExtraBlock; ++i) {
        if (kBlocks[i].streamType == type)
            return i;
    }
    return kBlocks.size();
}

// A block able to hold `count` items of `itemSize` bytes: tag, count, zeroed items. The vector keeps its
// capacity, so a block that had room before is reused.
void MakeBlock(std::vector<uint8_t>& block, uint8_t tag, uint64_t count, size_t itemSize)
{
    // Zeroing the whole block matters on reuse: bytes the second walk does not write stay 0
    // instead of keeping the previous summary's items.
    block.resize(kBlockHeadSize + count * itemSize);
    std::fill(block.begin(), block.end(), uint8_t{0});
    platform::ByteWriter head(block);
    head.u8(0, tag);
    head.le32(1, static_cast<uint32_t>(count));
}

// The record as the day header gives it, before the event stream's values are computed.
void StartRecord(std::span<const uint8_t> header, std::span<uint8_t, kRunningDayRecordSize> record)
{
    std::fill(record.begin(), record.end(), uint8_t{0});
    platform::ByteWriter out(record);
    out.le16(0, kRunningDayRecordSize);
    // The header's first byte goes to byte 4 with its lowest bit set; header bytes 1 and 2, the
    // date SummariseRunningDay reads, go to bytes 2 and 3.
    out.u8(4, header[0] | 1);
    out.u8(2, header[1]);
    out.u8(3, header[2]);
    out.u8(5, header[3]);
    out.u8(6, header[4]);
    out.u8(7, header[5]);
    out.le16(8, header[6]);
    out.u8(10, header[7]);
    out.u8(11, header[8]);
    out.u8(12, header[9]);
    out.u8(13, header[10]);
    out.u8(14, header[11]);
    out.u8(15, header[12]);
    out.le16(16, header[13]);
    out.u8(18, header[14]);
    out.u8(19, header[15]);
    // Bytes 32 to 43 start as 0xFF, the marks WriteVentilation keeps when the stream had no
    // ventilation minutes.
    std::fill(record.begin() + 32, record.begin() + 44, uint8_t{0xFF});
}

struct StreamContents
{
    explicit StreamContents(std::array<std::vector<uint8_t>, kRunningDayBlockCount>& target) : blocks(&target) {}

    std::array<std::vector<uint8_t>, kRunningDayBlockCount>* blocks;
    std::array<size_t, kRunningDayBlockCount> filled{};  // bytes of each block written so far
    std::vector<LevelPair> snorePairs;
    std::vector<LevelPair> leakPairs;
    RunningDayTotals totals;

    void Add(const StreamEntry& entry, const StreamLayout& layout)
    {
        totals.Add(entry);
        const size_t block = BlockOfStreamType(entry.type);
        if (block == kBlocks.size())
            return;
        if (IsLevelPair(entry, layout)) {
            (block == kSnoreBlock ? snorePairs : leakPairs).push_back({entry.payload[0], entry.payload[1]});
            return;
        }
        // The walk guarantees at least the type's PayloadSize, which is at least the item size of
        // the block the type maps to, so first() stays in range.
        Append(block, entry.payload.first(kBlocks[block].itemSize));
    }

    void Append(size_t block, std::span<const uint8_t> item)
    {
        std::vector<uint8_t>& bytes = (*blocks)[block];
        const size_t at = kBlockHeadSize + filled[block];
        // An item that does not fit the room left is dropped; min keeps the subtraction from
        // wrapping.
        if (item.size() > bytes.size() - std::min(bytes.size(), at))
            return;
        std::copy(item.begin(), item.end(), bytes.begin() + at);
        filled[block] += item.size();
    }
};

void ReplaceLevels(std::vector<uint8_t>& block, uint8_t tag, const std::vector<std::array<uint8_t, 4>>& items)
{
    MakeBlock(block, tag, items.size(), 4);
    for (size_t i = 0; i < items.size(); ++i)
        std::copy(items[i].begin(), items[i].end(), block.begin() + kBlockHeadSize + i * 4);
}

// Block 0x85 from the per-day extra record when that record belongs to the running day; its items must lie
// wholly inside the file, otherwise the block stays empty and the record counts as cut short. Whether it was is
// what the call returns.
bool LoadDayExtra(const RunningDaySource& source, uint16_t date, std::vector<uint8_t>& block)
{
    const size_t itemSize = (source.formatFlags & kFlagShortExtraItems) ? 24 : 30;
    const platform::ByteReader extra(source.dayExtra);
    uint64_t count = 0;
    bool cutShort = false;
    // A record with another tag or another day's date leaves count 0 and the block empty without
    // counting as cut short.
    if (extra.u8(0) == kDayExtraTag && extra.le16(1) == date) {
        const uint64_t stated = extra.le32(7).value_or(0);
        const uint64_t room = extra.size() >= kDayExtraHeadSize ? extra.size() - kDayExtraHeadSize : 0;
        // Example with 30-byte items: a stated count of 3 needs 90 bytes, so a 101-byte record (90
        // after its 11-byte head) loads all three, a 95-byte one (84) loads none and is cut short.
        if (stated * itemSize <= room)
            count = stated;
        else
            cutShort = true;
    }
    MakeBlock(block, 0x85, count, itemSize);
    const auto items = source.dayExtra.subspan(std::min(source.dayExtra.size(), kDayExtraHeadSize));
    // count × itemSize is within room here, so the copy stays inside the record; with count 0
    // nothing is copied.
    std::copy_n(items.begin(), count * itemSize, block.begin() + kBlockHeadSize);
    return cutShort;
}

void WriteBlockList(RunningDay& day)
{
    platform::ByteWriter list(std::span<uint8_t>(day.record).subspan(kRunningDayRecordSize));
    for (size_t i = 0; i < kBlocks.size(); ++i) {
        const bool empty = platform::ByteReader(day.blocks[i]).le32(1).value_or(0) == 0;
        const bool ends = i == kExtraBlock && empty;
        // Only the 0x85 entry becomes the end tag when its block holds no items; the other blocks
        // keep their entry even when empty.
        list.u8(i * kBlockListEntrySize, ends ? kListEndTag : kBlocks[i].tag);
        list.le32(i * kBlockListEntrySize + 1, ends ? 0 : kBlocks[i].tag);
    }
    list.u8(kBlocks.size() * kBlockListEntrySize, kListEndTag);
    list.le32(kBlocks.size() * kBlockListEntrySize + 1, 0);
}

uint8_t Checksum(std::span<const uint8_t> bytes)
{
    uint8_t sum = 0;
    for (uint8_t byte : bytes)
        sum = static_cast<uint8_t>(sum + byte);
    return sum;
}

}  // namespace

bool SummariseRunningDay(const RunningDaySource& source, RunningDay& day)
{
    if (source.header.size() < kRunningDayHeaderSize || source.header[4] != 0xFF ||
        source.tagAfterHeader != kStreamTag)
        return false;

    // Format flag bit 4 selects the length-prefixed encoding; a version word whose low byte is 2
    // gives 4-byte level entries, any other 2-byte pairs.
    const StreamLayout layout{
        (source.formatFlags & kFlagLengthPrefixed) ? StreamEncoding::LengthPrefixed : StreamEncoding::Fixed,
        (source.formatVersion & 0xFF) == 2 ? size_t{4} : size_t{2}};
    const auto record = std::span<uint8_t>(day.record).first<kRunningDayRecordSize>();
    StartRecord(source.header, record);

    std::array<uint64_t, kRunningDayBlockCount> counts{};
    // First walk: count entries per block, skipping short-form pairs, so each block gets exactly
    // the room the second walk fills.
    WalkEventStream(source.eventStream, layout, [&](const StreamEntry& entry) {
        const size_t block = BlockOfStreamType(entry.type);
        if (block < counts.size() && !IsLevelPair(entry, layout))
            ++counts[block];
    });
    for (size_t i = 0; i < kExtraBlock; ++i)
        MakeBlock(day.blocks[i], kBlocks[i].tag, counts[i], kBlocks[i].itemSize);

    StreamContents contents(day.blocks);
    WalkEventStream(source.eventStream, layout,
                    [&](const StreamEntry& entry) { contents.Add(entry, layout); });

    // With flag bit 1 clear, the leak and snore blocks are rebuilt from the placed pairs alone,
    // replacing what the second walk appended; the pressure items after the block head give the
    // time line.
    if ((source.formatFlags & kFlagShortExtraItems) == 0) {
        const auto pressure = std::span<const uint8_t>(day.blocks[kPressureBlock]).subspan(kBlockHeadSize);
        ReplaceLevels(day.blocks[kLeakBlock], 0x86, PlaceLevels(contents.leakPairs, pressure, LevelKind::Leak));
        ReplaceLevels(day.blocks[kSnoreBlock], 0x82, PlaceLevels(contents.snorePairs, pressure, LevelKind::Snore));
    }

    const uint16_t date = static_cast<uint16_t>(source.header[1] | source.header[2] << 8);
    day.extraCutShort = LoadDayExtra(source, date, day.blocks[kExtraBlock]);

    // The totals overwrite header-derived bytes, so they come before the checksum, which covers
    // bytes 0 to 62 and goes in byte 63.
    contents.totals.WriteInto(record);
    record[kRunningDayRecordSize - 1] = Checksum(record.first(kRunningDayRecordSize - 1));
    // The block list reads each block's count, so it runs after every block is final.
    WriteBlockList(day);
    return true;
}

}  // namespace VelkFile
