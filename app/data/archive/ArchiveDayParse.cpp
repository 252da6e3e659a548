// Parsing a day entry of the archive into a day record.
#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "app/data/archive/ArchiveDay.h"

namespace Archive {

namespace {

constexpr uint8_t kHighestStoredStep = 40;

uint32_t LittleEndian32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

// The items of the channel block at `offset` when it carries `tag`, all of its items lie inside the file and
// the bytes still to be loaded hold them (they shrink by them); no items otherwise.
template <size_t kItemSize>
std::span<const uint8_t> ChannelItems(ChannelSource& source, uint32_t offset, uint8_t tag)
{
    constexpr size_t kBlockHead = 5;  // tag, u32 item count
    const platform::ByteReader& file = source.file;
    if (offset == 0 || !file.contains(offset, kBlockHead) || file.data()[offset] != tag)
        return {};
    const size_t itemsAt = size_t{offset} + kBlockHead;
    const size_t bytes = size_t{LittleEndian32(file.data() + offset + 1)} * kItemSize;
    if (!file.contains(itemsAt, bytes) || bytes > source.bytesLeft)
        return {};
    source.bytesLeft -= bytes;
    return {file.data() + itemsAt, bytes};
}

template <typename Item>
void CutTo(ItemSeries<Item>& items, size_t& budget, size_t itemBytes)
{
    const size_t kept = std::min(items.size(), budget / itemBytes);
    items.Truncate(kept);
    budget -= kept * itemBytes;
}

// True when a run's step is above the highest stored step. Four runs at a time: read as an integer of four 16-bit
// lanes, the steps are the lanes' low bytes (little-endian), and a step plus 87 reaches bit 7 of its lane exactly
// when the step is above 40; no lane can carry into the next.
bool HasStepAboveHighestStored(std::span<const uint8_t> runs)
{
    static_assert(kHighestStoredStep == 40 && PressureRun::kSize == 2);
    constexpr uint64_t kStepBytes = 0x00FF00FF00FF00FF;
    constexpr uint64_t kToBit7 = 0x0057005700570057;  // 87 = 127 - 40 in each lane
    constexpr uint64_t kBit7AndAbove = 0xFF80FF80FF80FF80;
    constexpr size_t kWord = sizeof(uint64_t);
    size_t at = 0;
    for (; at + kWord <= runs.size(); at += kWord) {
        uint64_t word = 0;
        std::memcpy(&word, runs.data() + at, kWord);
        if constexpr (std::endian::native == std::endian::big)
            word >>= 8;
        if ((((word & kStepBytes) + kToBit7) & kBit7AndAbove) != 0)
            return true;
    }
    for (; at < runs.size(); at += PressureRun::kSize)
        if (runs[at] > kHighestStoredStep)
            return true;
    return false;
}

// Stored days never go above step 40; a file that says otherwise is read as 40.
void LimitSteps(ItemSeries<PressureRun>& runs)
{
    const auto writable = runs.Writable();
    for (size_t at = 0; at < writable.size(); at += PressureRun::kSize)
        writable[at] = std::min(writable[at], kHighestStoredStep);
}

}  // namespace

ParsedEntry ArchiveDay::ParseEntry(ChannelSource& source, uint32_t offset, const DayFilter& filter)
{
    runningDay = false;
    ParsedEntry parsed;
    const auto head = source.file.slice(offset, kEntryHeadSize);
    if (!head || (*head)[0] != kDayEntryTag)
        return parsed;
    entryOffset = offset;
    // The fields are read from the file's bytes rather than from the copy just made: a read of part of a wide
    // write that has not reached the cache yet waits for it.
    const uint8_t* stored = head->data() + 5;
    std::memcpy(summary.data(), stored, kSummarySize);
    deleted = (stored[kSummaryFlagsOffset] & kValidFlag) == 0;
    parsed.result = EntryResult::Skipped;

    const auto date = static_cast<PackedDate>(stored[kSummaryDateOffset] | stored[kSummaryDateOffset + 1] << 8);
    parsed.date = KeyOf(date);
    parsed.storedDate = date;
    if (!filter.unfiltered) {
        if (!parsed.date)
            return parsed;  // a month outside 1 to 12, or no such day in the month
        if (deleted && filter.hideDeleted)
            return parsed;
        if (!filter.InWindow(*parsed.date) || date <= filter.lowestDate)
            return parsed;
        if (filter.compliantOnly && (stored[kSummaryUsageOffset] | stored[kSummaryUsageOffset + 1] << 8) < kCompliantMinutes)
            return parsed;
    }

    m_pendingSource = &source;
    m_pendingEntry = offset;
    selected = false;
    parsed.result = EntryResult::Taken;
    return parsed;
}

void ArchiveDay::LoadChannels() const
{
    ChannelSource& source = *std::exchange(m_pendingSource, nullptr);
    const platform::ByteReader& file = source.file;
    const size_t first = size_t{m_pendingEntry} + kEntryHeadSize;
    // The pointers that lie wholly inside the file, at most kMostChannelPointers of them.
    const size_t pointers =
        first < file.size() ? std::min(kMostChannelPointers, (file.size() - first) / kChannelPointerSize) : 0;
    for (size_t read = 0; read < pointers; ++read) {
        const uint8_t* pointer = file.data() + first + read * kChannelPointerSize;
        const uint8_t tag = pointer[0];
        if (tag == kEndTag)
            break;
        const uint32_t offset = LittleEndian32(pointer + 1);
        switch (tag) {
        case kPressureRunsTag:
            m_runs.View(ChannelItems<PressureRun::kSize>(source, offset, tag));
            m_therapyBoundsKnown = false;
            break;
        case kSnoreTag:
            m_snore.items.View(ChannelItems<LevelItem::kSize>(source, offset, tag));
            break;
        case kLeakTag:
            m_leak.items.View(ChannelItems<LevelItem::kSize>(source, offset, tag));
            m_leak.Forget();
            break;
        case kApneasTag:
            m_apneas.items.View(ChannelItems<EventItem::kSize>(source, offset, tag));
            break;
        case kHypopneasTag:
            m_hypopneas.items.View(ChannelItems<EventItem::kSize>(source, offset, tag));
            break;
        case kDetailTag:
            m_detail.View(ChannelItems<DayDetailSeries::kRecordSize>(source, offset, tag));
            break;
        default:
            break;  // not a channel
        }
    }
    if (source.unfiltered)
        return;
    // The runs' items are walked only once every block has been found: the processor fetches the blocks meanwhile.
    if (HasStepAboveHighestStored(m_runs.Bytes()))
        LimitSteps(m_runs);
    LimitToDeviceBlock(source.deviceBlockSize);
}

void ArchiveDay::LimitToDeviceBlock(uint32_t blockSize) const
{
    constexpr size_t kBlockHead = 32;
    size_t budget = blockSize > kBlockHead ? blockSize - kBlockHead : 0;
    m_leak.Forget();
    // Each series in turn is cut to what the budget still holds; a day that fits whole keeps every item.
    const size_t needed = (m_runs.size() + m_snore.items.size() + m_leak.items.size()) * 2 +
                          (m_apneas.items.size() + m_hypopneas.items.size()) * 3;
    if (needed <= budget)
        return;
    if (!m_therapyBoundsKnown)
        ComputeTherapyBounds();
    CutTo(m_runs, budget, 2);
    CutTo(m_apneas.items, budget, 3);
    CutTo(m_hypopneas.items, budget, 3);
    CutTo(m_snore.items, budget, 2);
    CutTo(m_leak.items, budget, 2);
}

}  // namespace Archive
