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
                                   const std::shared_ptr<size_t>& bytesLeft)
{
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
    m_pending = PendingChannels{file, size_t{offset} + kEntryHeadSize, filter.unfiltered, filter.deviceBlockSize,
                                bytesLeft};
    selected = false;
    parsed.result = EntryResult::Taken;
    return parsed;
}

void ArchiveDay::LoadChannels() const
{
    if (!m_pending)
        return;
    const PendingChannels from = std::move(*m_pending);
    m_pending.reset();
    size_t pointer = from.pointers;
    for (size_t read = 0; read < kMostChannelPointers; ++read, pointer += kChannelPointerSize) {
        const auto tag = from.file.u8(pointer);
        const auto target = from.file.le32(pointer + 1);
        if (!tag || *tag == kEndTag || !target)
            break;
        LoadChannel(*tag, *target, from);
    }
    if (!from.unfiltered)
        LimitToDeviceBlock(from.deviceBlockSize);
}

void ArchiveDay::LoadChannel(uint8_t tag, uint32_t offset, const PendingChannels& from) const
{
    const auto items = [&](size_t itemSize) {
        return ChannelItems(from.file, offset, tag, itemSize, *from.bytesLeft).value_or(std::span<const uint8_t>{});
    };
    switch (tag) {
    case kPressureRunsTag:
        m_runs.View(items(PressureRun::kSize));
        if (ComputeTherapyBounds() > kHighestStoredStep && !from.unfiltered)
            LimitSteps(m_runs);
        break;
    case kSnoreTag:
        m_snore.items.View(items(LevelItem::kSize));
        break;
    case kLeakTag:
        m_leak.items.View(items(LevelItem::kSize));
        m_leak.Forget();
        break;
    case kApneasTag:
        m_apneas.items.View(items(EventItem::kSize));
        break;
    case kHypopneasTag:
        m_hypopneas.items.View(items(EventItem::kSize));
        break;
    case kDetailTag:
        m_detail.View(items(DayDetailSeries::kRecordSize));
        break;
    default:
        break;
    }
}

void ArchiveDay::LimitToDeviceBlock(uint32_t blockSize) const
{
    constexpr size_t kBlockHead = 32;
    size_t budget = blockSize > kBlockHead ? blockSize - kBlockHead : 0;
    CutTo(m_runs, budget, 2);
    CutTo(m_apneas.items, budget, 3);
    CutTo(m_hypopneas.items, budget, 3);
    CutTo(m_snore.items, budget, 2);
    CutTo(m_leak.items, budget, 2);
    m_leak.Forget();
}

}  // namespace Archive
