// Parsing a day entry of the archive into a day record.
#include <algorithm>

#include "app/data/archive/ArchiveDay.h"

namespace Archive {

namespace {

constexpr uint8_t kHighestStoredStep = 40;

constexpr size_t kMostChannelPointers = 64;
constexpr size_t kPrefetchBefore = 256;

// The items of the channel block at `offset` when it carries `tag`, all of its items lie inside the file and
// the bytes still to be loaded hold them (they shrink by them).
std::optional<std::span<const uint8_t>> ChannelItems(const platform::ByteReader& file, uint32_t offset, uint8_t tag,
                                                     size_t itemSize, size_t& bytesLeft)
{
    if (offset == 0 || file.u8(offset) != tag)
        return std::nullopt;
    const auto count = file.le32(size_t{offset} + 1);
    if (!count)
        return std::nullopt;
    const size_t itemsAt = size_t{offset} + 5;
    if (!file.contains(itemsAt, 0) || *count > (file.size() - itemsAt) / itemSize || *count * itemSize > bytesLeft)
        return std::nullopt;
    bytesLeft -= *count * itemSize;
    return file.slice(itemsAt, size_t{*count} * itemSize);
}

template <typename Item>
void CutTo(ItemSeries<Item>& items, size_t& budget, size_t itemBytes)
{
    const size_t kept = std::min(items.size(), budget / itemBytes);
    items.Truncate(kept);
    budget -= kept * itemBytes;
}

// Stored days never go above step 40; a file that says otherwise is read as 40.
void LimitSteps(ItemSeries<PressureRun>& runs)
{
    const auto writable = runs.Writable();
    for (size_t at = 0; at < writable.size(); at += PressureRun::kSize)
        writable[at] = std::min(writable[at], kHighestStoredStep);
}

}  // namespace

ParsedEntry ArchiveDay::ParseEntry(const platform::ByteReader& file, uint32_t offset, const DayFilter& filter,
                                   size_t& bytesLeft)
{
    firstTherapyMinute = 0;
    lastTherapyMinute = 0;
    runningDay = false;
    ParsedEntry parsed;
    const auto head = file.slice(offset, kEntryHeadSize);
    if (!head || (*head)[0] != kDayEntryTag)
        return parsed;
    entryOffset = offset;
    parsed.next = *file.le32(size_t{offset} + 1);
    // The writers put the next day's channel blocks right before its entry: ask for both now, while this day's
    // blocks are read.
    if (file.contains(parsed.next, kEntryHeadSize) && parsed.next >= kPrefetchBefore) {
        for (size_t at = parsed.next - kPrefetchBefore; at < size_t{parsed.next} + kEntryHeadSize; at += 64)
            __builtin_prefetch(file.data() + at);
    }
    std::copy_n(head->begin() + 5, kSummarySize, summary.begin());
    deleted = (summary[kSummaryFlagsOffset] & kValidFlag) == 0;
    parsed.result = EntryResult::Skipped;

    const PackedDate date = GetDate();
    parsed.date = KeyOf(date);
    if (!filter.unfiltered) {
        if (!parsed.date)
            return parsed;  // a month outside 1 to 12, or no such day in the month
        if (deleted && filter.hideDeleted)
            return parsed;
        if (!filter.InWindow(*parsed.date) || date <= filter.lowestDate)
            return parsed;
        if (filter.compliantOnly && (summary[kSummaryUsageOffset] | summary[kSummaryUsageOffset + 1] << 8) < kCompliantMinutes)
            return parsed;
    }

    FreeChannels();
    size_t pointer = size_t{offset} + kEntryHeadSize;
    for (size_t read = 0; read < kMostChannelPointers; ++read, pointer += kChannelPointerSize) {
        const auto tag = file.u8(pointer);
        const auto target = file.le32(pointer + 1);
        if (!tag || *tag == kEndTag || !target)
            break;
        LoadChannel(file, *tag, *target, filter.unfiltered, bytesLeft);
    }
    selected = false;
    if (!filter.unfiltered)
        LimitToDeviceBlock(filter.deviceBlockSize);
    parsed.result = EntryResult::Taken;
    return parsed;
}

void ArchiveDay::LoadChannel(const platform::ByteReader& file, uint8_t tag, uint32_t offset, bool unfiltered,
                             size_t& bytesLeft)
{
    const auto items = [&](size_t itemSize) {
        return ChannelItems(file, offset, tag, itemSize, bytesLeft).value_or(std::span<const uint8_t>{});
    };
    switch (tag) {
    case kPressureRunsTag:
        runs.View(items(PressureRun::kSize));
        if (ComputeTherapyBounds() > kHighestStoredStep && !unfiltered)
            LimitSteps(runs);
        break;
    case kSnoreTag:
        snore.items.View(items(LevelItem::kSize));
        break;
    case kLeakTag:
        leak.items.View(items(LevelItem::kSize));
        leak.Forget();
        break;
    case kApneasTag:
        apneas.items.View(items(EventItem::kSize));
        break;
    case kHypopneasTag:
        hypopneas.items.View(items(EventItem::kSize));
        break;
    case kDetailTag:
        detail.View(items(DayDetailSeries::kRecordSize));
        break;
    default:
        break;
    }
}

void ArchiveDay::LimitToDeviceBlock(uint32_t blockSize)
{
    constexpr size_t kBlockHead = 32;
    size_t budget = blockSize > kBlockHead ? blockSize - kBlockHead : 0;
    CutTo(runs, budget, 2);
    CutTo(apneas.items, budget, 3);
    CutTo(hypopneas.items, budget, 3);
    CutTo(snore.items, budget, 2);
    CutTo(leak.items, budget, 2);
    leak.Forget();
}

}  // namespace Archive
