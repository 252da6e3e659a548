// Parsing a day entry of the archive into a day record.
#include <algorithm>

#include "app/data/archive/ArchiveDay.h"

namespace Archive {

namespace {

constexpr uint8_t kHighestStoredStep = 40;

constexpr size_t kMostChannelPointers = 64;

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

std::vector<LevelItem> LevelItems(std::span<const uint8_t> bytes)
{
    std::vector<LevelItem> items(bytes.size() / kLevelItemSize);
    for (size_t i = 0; i < items.size(); ++i) {
        const uint8_t* item = bytes.data() + i * kLevelItemSize;
        items[i] = {static_cast<uint16_t>(item[0] | item[1] << 8), item[2], item[3]};
    }
    return items;
}

std::vector<EventItem> EventItems(std::span<const uint8_t> bytes)
{
    std::vector<EventItem> items(bytes.size() / kEventItemSize);
    for (size_t i = 0; i < items.size(); ++i) {
        const uint8_t* item = bytes.data() + i * kEventItemSize;
        items[i] = {item[0], item[1], item[2]};
    }
    return items;
}

template <typename Items>
void CutTo(Items& items, size_t& budget, size_t itemBytes)
{
    const size_t kept = std::min(items.size(), budget / itemBytes);
    items.resize(kept);
    budget -= kept * itemBytes;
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
    std::copy_n(head->begin() + 5, kSummarySize, summary.begin());
    deleted = (summary[kSummaryFlagsOffset] & kValidFlag) == 0;
    parsed.result = EntryResult::Skipped;

    const PackedDate date = GetDate();
    const int month = (date >> 5) & 0x0F;
    const bool monthValid = month >= 1 && month <= 12;
    if (monthValid)
        parsed.date = CalendarDate(date);
    if (!filter.unfiltered) {
        if (!monthValid || !parsed.date.isValid())
            return parsed;
        if (deleted && filter.hideDeleted)
            return parsed;
        if (parsed.date < filter.selectFrom || parsed.date > filter.selectTo || date <= filter.lowestDate)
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
    case kPressureRunsTag: {
        const auto runBytes = items(kRunItemSize);
        runs.resize(runBytes.size() / kRunItemSize);
        for (size_t i = 0; i < runs.size(); ++i) {
            const uint8_t step = runBytes[i * 2];
            runs[i] = {unfiltered ? step : std::min(step, kHighestStoredStep), runBytes[i * 2 + 1]};
        }
        ComputeTherapyBounds();
        break;
    }
    case kSnoreTag:
        snore.items = LevelItems(items(kLevelItemSize));
        break;
    case kLeakTag:
        leak.items = LevelItems(items(kLevelItemSize));
        leak.CountHighLeak();
        break;
    case kApneasTag:
        apneas.items = EventItems(items(kEventItemSize));
        break;
    case kHypopneasTag:
        hypopneas.items = EventItems(items(kEventItemSize));
        break;
    case kDetailTag:
        detail.Assign(items(DayDetailSeries::kRecordSize));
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
}

}  // namespace Archive
