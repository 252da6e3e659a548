// The day list of the archive file: reading its chain of day entries into the model, writing the model as a new
// day list, appending the model's days to an existing chain, and the last day the device has summarised.
#include <algorithm>
#include <unordered_set>

#include "app/data/archive/ArchiveBlockWalk.h"
#include "app/data/archive/ArchiveDayModel.h"
#include "app/data/archive/ArchiveStore.h"
#include "app/data/archive/BlockBytes.h"
#include "app/data/sourcehost/IProgress.h"

namespace Archive {

namespace {

int Clamped(uint64_t value)
{
    return static_cast<int>(std::min<uint64_t>(value, INT32_MAX));
}

// Ends a chain that comes back to an entry it has passed. The writers append every entry after the one before
// it, so chains go forward; the entries passed are put into a set only once a link goes back.
class ChainGuard
{
public:
    // False when the chain has been at the offset before.
    bool Visit(uint32_t offset)
    {
        if (!m_seen && (m_passed.empty() || offset > m_passed.back())) {
            m_passed.push_back(offset);
            return true;
        }
        if (!m_seen) {
            m_seen.emplace(m_passed.begin(), m_passed.end());
            m_passed.clear();
        }
        return m_seen->insert(offset).second;
    }

private:
    std::vector<uint32_t> m_passed;  // in ascending order while the chain goes forward
    std::optional<std::unordered_set<uint32_t>> m_seen;
};

// The day-list block's fields: the stored entry count and the first entry's offset.
struct DayListHead
{
    uint32_t count = 0;
    uint32_t first = 0;
};

std::optional<DayListHead> ReadDayListHead(ArchiveStore& store, uint32_t offset)
{
    if (offset == 0 || store.ByteAt(offset) != kDayListTag)
        return std::nullopt;
    const auto count = store.Le32At(uint64_t{offset} + 1);
    const auto first = store.Le32At(uint64_t{offset} + 5);
    if (!count || !first)
        return std::nullopt;
    return DayListHead{*count, *first};
}

// Whether the entry's channel pointers reach their end mark inside the file. Only an entry near the end of the file
// can be cut short; one further in holds every pointer a reader follows.
bool EntryPointersInFile(const platform::ByteReader& file, uint32_t offset)
{
    const size_t first = size_t{offset} + kEntryHeadSize;
    if (first + (kMostChannelPointers + 1) * kChannelPointerSize <= file.size())
        return true;
    for (size_t at = first; at < first + kMostChannelPointers * kChannelPointerSize; at += kChannelPointerSize) {
        if (!file.contains(at, kChannelPointerSize))
            return false;
        if (file.data()[at] == kEndTag)
            return true;
    }
    return true;
}

bool WriteDayListHead(ArchiveStore& store, uint32_t offset, const DayListHead& head)
{
    BlockBytes block;
    block.u8(kDayListTag).le32(head.count).le32(head.first);
    return store.WriteAt(offset, block.span());
}

}  // namespace

DayListLoad ArchiveDayModel::LoadDayList(const FileImage& image, uint32_t dayListOffset,
                                         const std::optional<RunningDayData>& runningDay, const DayFilter& filter,
                                         IProgress* progress)
{
    Clear();
    const platform::ByteReader file = image.Reader();
    uint32_t count = 0;
    uint32_t first = 0;
    if (dayListOffset != 0) {
        const auto tag = file.u8(dayListOffset);
        const auto storedCount = file.le32(size_t{dayListOffset} + 1);
        const auto storedFirst = file.le32(size_t{dayListOffset} + 5);
        if (tag != kDayListTag || !storedCount || !storedFirst) {
            DayListLoad load;
            load.missing.days = !file.contains(dayListOffset, kDayListSize);
            return load;
        }
        count = *storedCount;
        first = *storedFirst;
    }
    return LoadChain(image, count, first, runningDay, filter, progress);
}

DayListLoad ArchiveDayModel::LoadFoundChain(const FileImage& image, uint32_t firstEntry,
                                            const std::optional<RunningDayData>& runningDay, const DayFilter& filter,
                                            IProgress* progress)
{
    Clear();
    return LoadChain(image, UINT32_MAX, firstEntry, runningDay, filter, progress);
}

DayListLoad ArchiveDayModel::LoadChain(const FileImage& image, uint32_t count, uint32_t offset,
                                       const std::optional<RunningDayData>& runningDay, const DayFilter& filter,
                                       IProgress* progress)
{
    m_file = image;
    const platform::ByteReader file = m_file.Reader();
    DayListLoad load;
    load.read = true;
    // No more entries than the file can hold.
    const uint64_t entries = std::min<uint64_t>(count, file.size() / kSmallestEntrySize);
    if (progress)
        progress->SetRange(Clamped(entries + (runningDay ? 1 : 0)));

    constexpr uint64_t kDaysReservedAtMost = 1 << 14;
    m_days.reserve(std::min(entries + 1, kDaysReservedAtMost));
    m_channelSource = std::make_shared<ChannelSource>(
        ChannelSource{file, filter.unfiltered, filter.deviceBlockSize, file.size()});
    ChainGuard guard;
    std::optional<DateKey> firstDay;
    std::optional<DateKey> lastDay;
    uint64_t index = 0;
    for (; index < entries && offset != 0 && guard.Visit(offset); ++index) {
        if (!file.contains(offset, kEntryHeadSize)) {
            load.missing.days = true;  // the chain goes on past the end of the file
            break;
        }
        if (!EntryPointersInFile(file, offset))
            load.missing.days = true;
        const ParsedEntry parsed = m_days.emplace_back().ParseEntry(*m_channelSource, offset, filter);
        if (parsed.date) {
            if (index == 0)
                firstDay = parsed.date;
            lastDay = parsed.date;
        }
        if (parsed.result != EntryResult::Taken)
            m_days.pop_back();
        offset = parsed.next;
        if (progress)
            progress->SetPos(Clamped(index));
    }
    // More entries than the file can hold, the next of them past its end.
    if (index == entries && entries < count && offset != 0 && !file.contains(offset, kEntryHeadSize))
        load.missing.days = true;

    if (runningDay) {
        const auto date = KeyOf(runningDay->Date());
        if (date)
            lastDay = date;
        if (date && filter.InWindow(*date)) {
            ArchiveDay day;
            day.BuildRunningDay(runningDay->stream, runningDay->record);
            day.runningDay = true;
            m_days.push_back(std::move(day));
        }
    }
    if (firstDay)
        load.firstDay = DateOf(*firstDay);
    if (lastDay)
        load.lastDay = DateOf(*lastDay);
    if (m_visibleRows == 0)
        m_firstVisibleRow = DayCount();
    else
        m_firstVisibleRow = DayCount() > m_visibleRows ? DayCount() - m_visibleRows : 0;
    return load;
}

MissingData ArchiveDayModel::ChannelBlocksPastEnd() const
{
    MissingData missing;
    const platform::ByteReader file = m_file.Reader();
    for (const ArchiveDay& day : m_days) {
        if (day.runningDay)
            continue;
        const size_t first = size_t{day.entryOffset} + kEntryHeadSize;
        for (size_t at = first; at < first + kMostChannelPointers * kChannelPointerSize; at += kChannelPointerSize) {
            const auto tag = file.u8(at);
            const auto offset = file.le32(at + 1);
            if (!tag || *tag == kEndTag || !offset)
                break;
            const size_t itemSize = ChannelItemBytes(*tag);
            if (itemSize == 0 || *offset == 0)
                continue;
            if (file.size() > *offset && file.u8(*offset) != *tag)
                continue;  // not the block the pointer names: damaged, not cut short
            const auto count = file.le32(size_t{*offset} + 1);
            if (!count || !file.contains(size_t{*offset} + 5, uint64_t{*count} * itemSize)) {
                if (*tag == kDetailTag)
                    missing.detail = true;
                else
                    missing.days = true;
            }
        }
    }
    return missing;
}

std::optional<uint32_t> ArchiveDayModel::WriteDayList(ArchiveStore& store) const
{
    // The running day lives in its own block: without a stored day there is no day list.
    if (std::all_of(m_days.begin(), m_days.end(), [](const ArchiveDay& day) { return day.runningDay; }))
        return 0u;
    const auto listOffset = store.Append(std::array<uint8_t, kDayListSize>{kDayListTag});
    if (!listOffset)
        return std::nullopt;
    DayListHead head;
    uint32_t previous = 0;
    for (const ArchiveDay& day : m_days) {
        if (day.runningDay)
            continue;
        const auto entry = day.WriteEntry(store, previous);
        if (!entry)
            return std::nullopt;
        if (head.count++ == 0)
            head.first = *entry;
        previous = *entry;
    }
    if (!WriteDayListHead(store, *listOffset, head))
        return std::nullopt;
    return listOffset;
}

bool ArchiveDayModel::AppendToChain(ArchiveStore& store, uint32_t dayListOffset) const
{
    const auto stored = ReadDayListHead(store, dayListOffset);
    if (m_days.empty() || !stored)
        return !store.Failed();
    DayListHead head{0, stored->first};
    uint32_t last = 0;
    ChainGuard guard;
    for (uint32_t offset = stored->first; head.count < stored->count && offset != 0 && guard.Visit(offset);) {
        if (store.ByteAt(offset) != kDayEntryTag)
            break;
        const auto next = store.Le32At(uint64_t{offset} + 1);
        if (!next)
            break;
        last = offset;
        ++head.count;
        offset = *next;
    }
    if (head.count == 0)
        head.first = 0;
    for (const ArchiveDay& day : m_days) {
        if (day.runningDay)
            continue;
        const auto entry = day.WriteEntry(store, last);
        if (!entry)
            return false;
        if (head.count++ == 0)
            head.first = *entry;
        last = *entry;
    }
    return WriteDayListHead(store, dayListOffset, head);
}

PackedDate ArchiveDayModel::LastSummarisedDay(PackedDate runningDayDate) const
{
    if (m_days.empty())
        return 0;
    const ArchiveDay& last = m_days.back();
    if (runningDayDate == 0xFFFF || last.GetDate() < runningDayDate ||
        (last.GetDate() == runningDayDate && !last.runningDay))
        return last.GetDate();
    const auto first = std::find_if(m_days.begin(), m_days.end(),
                                    [&](const ArchiveDay& day) { return day.GetDate() >= runningDayDate; });
    if (first->GetDate() == runningDayDate && !first->runningDay)
        return runningDayDate;
    return first == m_days.begin() ? 0 : std::prev(first)->GetDate();
}

}  // namespace Archive
