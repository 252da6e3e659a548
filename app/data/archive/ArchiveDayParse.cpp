// Parsing a day entry of the archive into a day record.
#include <algorithm>
#include <utility>

#include "app/data/archive/ArchiveDay.h"

namespace Archive {

namespace {

constexpr uint8_t kHighestStoredStep = 40;

constexpr size_t kMostChannelPointers = 64;

uint32_t LittleEndian32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

// The items of the channel block at `offset` when it carries `tag`, all of its items lie inside the file and
// the bytes still to be loaded hold them (they shrink by them); no items otherwise.
std::span<const uint8_t> ChannelItems(const platform::ByteReader& file, uint32_t offset, uint8_t tag,
                                      size_t itemSize, size_t& bytesLeft)
{
    constexpr size_t kBlockHead = 5;  // tag, u32 item count
    const auto head = file.slice(offset, kBlockHead);
    if (offset == 0 || !head || (*head)[0] != tag)
        return {};
    const uint32_t count = LittleEndian32(head->data() + 1);
    const size_t itemsAt = size_t{offset} + kBlockHead;
    if (count > (file.size() - itemsAt) / itemSize || count * itemSize > bytesLeft)
        return {};
    bytesLeft -= count * itemSize;
    return {file.data() + itemsAt, count * itemSize};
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

ParsedEntry ArchiveDay::ParseEntry(ChannelSource& source, uint32_t offset, const DayFilter& filter)
{
    runningDay = false;
    ParsedEntry parsed;
    const auto head = source.file.slice(offset, kEntryHeadSize);
    if (!head || (*head)[0] != kDayEntryTag)
        return parsed;
    entryOffset = offset;
    parsed.next = LittleEndian32(head->data() + 1);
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
    m_pendingSource = &source;
    m_pendingEntry = offset;
    selected = false;
    parsed.result = EntryResult::Taken;
    return parsed;
}

void ArchiveDay::LoadChannels() const
{
    ChannelSource& source = *std::exchange(m_pendingSource, nullptr);
    size_t pointer = size_t{m_pendingEntry} + kEntryHeadSize;
    for (size_t read = 0; read < kMostChannelPointers; ++read, pointer += kChannelPointerSize) {
        const auto field = source.file.slice(pointer, kChannelPointerSize);
        if (!field || (*field)[0] == kEndTag)
            break;
        LoadChannel((*field)[0], LittleEndian32(field->data() + 1), source);
    }
    if (!source.unfiltered)
        LimitToDeviceBlock(source.deviceBlockSize);
}

void ArchiveDay::LoadChannel(uint8_t tag, uint32_t offset, ChannelSource& source) const
{
    const auto items = [&](size_t itemSize) {
        return ChannelItems(source.file, offset, tag, itemSize, source.bytesLeft);
    };
    switch (tag) {
    case kPressureRunsTag:
        m_runs.View(items(PressureRun::kSize));
        if (ComputeTherapyBounds() > kHighestStoredStep && !source.unfiltered)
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
    m_leak.Forget();
    // Each series in turn is cut to what the budget still holds; a day that fits whole keeps every item.
    const size_t needed = (m_runs.size() + m_snore.items.size() + m_leak.items.size()) * 2 +
                          (m_apneas.items.size() + m_hypopneas.items.size()) * 3;
    if (needed <= budget)
        return;
    CutTo(m_runs, budget, 2);
    CutTo(m_apneas.items, budget, 3);
    CutTo(m_hypopneas.items, budget, 3);
    CutTo(m_snore.items, budget, 2);
    CutTo(m_leak.items, budget, 2);
}

}  // namespace Archive
