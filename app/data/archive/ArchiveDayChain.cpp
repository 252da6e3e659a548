// The day list of the archive file: reading its chain of day entries into the model, writing the model as a new
// day list, appending the model's days to an existing chain, and the last day the device has summarised.
#include <algorithm>
#include <iterator>
#include <optional>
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

// The chain of day entries as its links give it, before any entry is parsed.
struct ChainPath
{
    std::vector<uint32_t> entries;  // day entries whose head lies inside the file, in chain order
    uint32_t notAnEntry = 0;        // where a link names a day entry inside the file that is not there; 0 if none
    bool damaged = false;           // a link names no day entry or comes back, or the count disagrees
    bool pastEnd = false;           // the last link points past the end of the file
};

uint32_t LinkOf(const platform::ByteReader& file, uint32_t entry)
{
    return *file.le32(size_t{entry} + 1);
}

// Follows the links from `first`; `count`, when given, is the number of entries the day list says the chain has.
ChainPath FollowChain(const platform::ByteReader& file, uint32_t first, std::optional<uint32_t> count)
{
    ChainPath path;
    // No more entries than the file can hold.
    const uint64_t mostEntries = file.size() / kSmallestEntrySize;
    path.entries.reserve(std::min<uint64_t>(count.value_or(0), mostEntries));
    ChainGuard guard;
    for (uint32_t offset = first; offset != 0; offset = LinkOf(file, offset)) {
        if (path.entries.size() >= mostEntries || !guard.Visit(offset)) {
            path.damaged = true;
            break;
        }
        if (offset < file.size() && file.data()[offset] != kDayEntryTag) {
            path.damaged = true;
            path.notAnEntry = offset;
            break;
        }
        if (!file.contains(offset, kEntryHeadSize)) {
            path.pastEnd = true;
            break;
        }
        path.entries.push_back(offset);
    }
    if (count && !path.damaged && !path.pastEnd && path.entries.size() != *count)
        path.damaged = true;
    return path;
}

// The day entries of a file whose chain broke or whose day list is gone (`chain` null): every whole day entry the
// file holds (a night is there when its own entry is whole, whatever became of its channel blocks), those the walk
// of the blocks finds, those the chain reached that are whole or lie beyond where the walk stopped, and on from the
// last of them as far as its links go, in file order (the writers append each entry after the one before it).
// Says what is missing.
std::vector<uint32_t> RecoveredEntries(const platform::ByteReader& file, const ChainPath* chain, BlockWalk& walk,
                                       MissingData& missing)
{
    if (chain && chain->notAnEntry != 0)
        walk.NameDamagedBlock(chain->notAnEntry, kDayEntryTag);
    const WalkedBlocks& walked = walk.Blocks();
    const std::vector<uint32_t>& whole = walk.WholeEntries();
    std::vector<uint32_t> entries;
    entries.reserve(walked.dayEntries.size() + whole.size());
    std::ranges::set_union(walked.dayEntries, whole, std::back_inserter(entries));
    if (chain) {
        for (const uint32_t entry : chain->entries)
            if (entry >= walked.stoppedAt || WholeDayEntrySize(file, entry))
                entries.push_back(entry);
    }
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    bool tailPastEnd = false;
    if (!entries.empty()) {
        const ChainPath tail = FollowChain(file, LinkOf(file, entries.back()), std::nullopt);
        size_t followed = 0;
        for (; followed < tail.entries.size() && tail.entries[followed] > entries.back(); ++followed)
            entries.push_back(tail.entries[followed]);
        tailPastEnd = tail.pastEnd && followed == tail.entries.size();
    }
    // A link past the end with whole entries after the entry that holds it was damaged, not cut short.
    const bool linkDamaged = chain && chain->pastEnd &&
                             (chain->entries.empty() ? !entries.empty() : entries.back() > chain->entries.back());
    missing.other = missing.other || !chain || chain->damaged || linkDamaged;
    missing.days = missing.days || tailPastEnd || entries.empty();
    return entries;
}

bool WriteDayListHead(ArchiveStore& store, uint32_t offset, const DayListHead& head)
{
    BlockBytes block;
    block.u8(kDayListTag).le32(head.count).le32(head.first);
    return store.WriteAt(offset, block.span());
}

}  // namespace

DayListLoad ArchiveDayModel::LoadDayList(const FileImage& image, uint32_t dayListOffset, const DayFilter& filter,
                                         IProgress* progress, BlockWalk& walk, bool runningDayFollows)
{
    Clear();
    const platform::ByteReader file = image.Reader();
    DayListLoad load;
    std::vector<uint32_t> entries;
    if (dayListOffset != 0) {
        const auto tag = file.u8(dayListOffset);
        const auto count = file.le32(size_t{dayListOffset} + 1);
        const auto first = file.le32(size_t{dayListOffset} + 5);
        if (tag == kDayListTag && count && first) {
            ChainPath chain = FollowChain(file, *first, *count);
            if (chain.damaged || chain.pastEnd)
                entries = RecoveredEntries(file, &chain, walk, load.missing);
            else
                entries = std::move(chain.entries);
        } else {
            // The day list is cut off or not where the header says: the entries are found without it.
            if (tag && *tag != kDayListTag)
                walk.NameDamagedBlock(dayListOffset, kDayListTag);
            entries = RecoveredEntries(file, nullptr, walk, load.missing);
        }
    } else if (!walk.WholeEntries().empty()) {
        // The header names no day list, yet the file holds whole day entries: the pointer is damaged.
        entries = RecoveredEntries(file, nullptr, walk, load.missing);
    }
    return LoadEntries(image, entries, filter, progress, entries.size() + (runningDayFollows ? 1 : 0), load);
}

DayListLoad ArchiveDayModel::LoadEntries(const FileImage& image, const std::vector<uint32_t>& entries,
                                         const DayFilter& filter, IProgress* progress, size_t progressSteps,
                                         DayListLoad load)
{
    m_file = image;
    const platform::ByteReader file = m_file.Reader();
    if (progress)
        progress->SetRange(Clamped(progressSteps));

    constexpr size_t kDaysReservedAtMost = 1 << 14;
    m_days.reserve(std::min(entries.size() + 1, kDaysReservedAtMost));
    m_channelSource = std::make_shared<ChannelSource>(
        ChannelSource{file, filter.unfiltered, filter.deviceBlockSize, file.size()});
    std::optional<DateKey> firstDay;
    std::optional<DateKey> lastDay;
    std::vector<DateKey> nightDates;
    for (size_t index = 0; index < entries.size(); ++index) {
        const uint32_t offset = entries[index];
        if (!EntryPointersInFile(file, offset))
            load.missing.days = true;
        ParsedEntry parsed = m_days.emplace_back().ParseEntry(*m_channelSource, offset, filter);
        const bool placed = !parsed.date || !filter.latestNight || *parsed.date <= *filter.latestNight;
        if (parsed.result != EntryResult::NoEntry && placed)
            load.lastEntryDate = parsed.storedDate;
        // A night of a date no calendar holds, or of one after the latest a night of the file can have, is left
        // out, or taken as stored by a reader of every entry; either way the file holds a night it cannot show.
        if (parsed.result != EntryResult::NoEntry && (!parsed.date || !placed))
            load.missing.days = true;
        if (!placed && !filter.unfiltered)
            parsed.result = EntryResult::Skipped;
        if (parsed.result != EntryResult::NoEntry && parsed.date && placed)
            nightDates.push_back(*parsed.date);
        if (parsed.date && placed) {
            if (index == 0)
                firstDay = parsed.date;
            lastDay = parsed.date;
        }
        if (parsed.result != EntryResult::Taken)
            m_days.pop_back();
        if (progress)
            progress->SetPos(Clamped(index));
    }
    std::ranges::sort(nightDates);
    load.sameDateNights = std::ranges::adjacent_find(nightDates) != nightDates.end();
    if (firstDay)
        load.firstDay = DateOf(*firstDay);
    if (lastDay)
        load.lastDay = DateOf(*lastDay);
    ShowLastPage();
    return load;
}

void ArchiveDayModel::AddRunningDay(const RunningDayData& runningDay, const DayFilter& filter, DayListLoad& load)
{
    const auto date = KeyOf(runningDay.Date());
    if (!date)
        return;
    load.lastDay = DateOf(*date);
    if (!filter.InWindow(*date))
        return;
    ArchiveDay day;
    day.BuildRunningDay(runningDay.stream, runningDay.record);
    day.runningDay = true;
    m_days.push_back(std::move(day));
    ShowLastPage();
}

void ArchiveDayModel::ShowLastPage()
{
    if (m_visibleRows == 0)
        m_firstVisibleRow = DayCount();
    else
        m_firstVisibleRow = DayCount() > m_visibleRows ? DayCount() - m_visibleRows : 0;
}

MissingData ArchiveDayModel::ChannelBlocksLacking() const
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
            if (*offset == 0)
                continue;  // nothing there
            // The block must carry the tag its pointer names, and its items must lie inside the file.
            bool lacking = file.size() <= *offset || file.data()[*offset] != *tag;
            if (const size_t itemSize = ChannelItemBytes(*tag); !lacking && itemSize != 0) {
                const auto count = file.le32(size_t{*offset} + 1);
                lacking = !count || !file.contains(size_t{*offset} + 5, uint64_t{*count} * itemSize);
            }
            if (!lacking)
                continue;
            if (*tag == kDetailTag)
                missing.detail = true;
            else
                missing.days = true;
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
