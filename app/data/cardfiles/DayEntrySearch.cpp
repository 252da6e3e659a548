#include "app/data/cardfiles/DayEntrySearch.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include <QDate>
#include <QString>

#include "app/data/cardfiles/DownloadCardLayout.h"
#include "app/data/cardfiles/UsrFileFormat.h"
#include "app/data/cardfiles/UsrFileLayout.h"
#include "platform/bytes/ByteFields.h"

namespace VelkData {

namespace {

constexpr size_t kSmallestEntry = kDayEntryHeadSize + kShortDayRecordSize;
constexpr size_t kDayDateAt = 2;
// The lists the download writes for each night, each named in the entry's block list.
constexpr size_t kLayoutLists = 5;

// The record's first word, the offset of its block list, gives its form; the download's layout (`layout`, told once
// for the file) writes the long form only, so there a damaged form word does not move the night's block list.
size_t RecordSize(const platform::ByteReader& file, uint64_t at, bool layout)
{
    if (layout)
        return kLongDayRecordSize;
    return *file.le16(at + kDayEntryHeadSize) >= kLongDayRecordSize ? kLongDayRecordSize : kShortDayRecordSize;
}

// The bytes of the entry at `at` through its day record; 0 when they do not lie inside the file.
uint64_t RecordEnd(const platform::ByteReader& file, uint64_t at, bool layout)
{
    if (!file.contains(at, kSmallestEntry))
        return 0;
    const size_t record = RecordSize(file, at, layout);
    return file.contains(at, kDayEntryHeadSize + record) ? kDayEntryHeadSize + record : 0;
}

// The day entry at `at` carries its tag and its head and day record lie inside the file.
bool IsDayEntry(const platform::ByteReader& file, uint64_t at, bool layout)
{
    return RecordEnd(file, at, layout) != 0 && file.data()[at] == kTagDayEntry;
}

// The whole size of the entry at `at`, its block list through its end item included; 0 when it does not lie
// inside the file.
uint64_t EntrySize(const platform::ByteReader& file, uint64_t at, bool layout)
{
    const uint64_t record = RecordEnd(file, at, layout);
    if (record == 0)
        return 0;
    for (uint64_t item = at + record; file.contains(item, kEntrySize); item += kEntrySize) {
        if (file.data()[item] == kTagEnd)
            return item + kEntrySize - at;
    }
    return 0;
}

uint32_t LinkOf(const platform::ByteReader& file, uint32_t entry)
{
    return *file.le32(size_t{entry} + 1);
}

struct Chain
{
    std::vector<uint32_t> entries;
    uint32_t notAnEntry = 0;  // where a link names a place inside the file that holds no day entry
    uint32_t afterLast = 0;   // the last entry's link, where the count was reached
    bool complete = false;    // the count was reached
    bool failed = false;      // a link of 0, one that comes back, or one that names no day entry
    bool pastEnd = false;
};

// Follows the chain from the day list at `list` (a whole day-list block) for at most its count.
Chain FollowChain(const platform::ByteReader& file, uint32_t list, bool layout)
{
    Chain chain;
    // Every entry takes at least a head and a short record, so a longer chain than the file can hold repeats
    // itself; so does one that comes back to an offset it has visited.
    const uint64_t stated = *file.le32(size_t{list} + 1);
    const uint64_t count = std::min<uint64_t>(stated, file.size() / kSmallestEntry);
    std::vector<bool> visited(file.size());
    uint32_t next = *file.le32(size_t{list} + 5);
    uint64_t i = 0;
    for (; i < count; ++i) {
        if (next < visited.size() && visited[next]) {
            chain.failed = true;
            break;
        }
        if (!file.contains(next, kSmallestEntry)) {
            // The chain goes on past the end of the file; a link of 0 names nothing.
            chain.pastEnd = next != 0;
            chain.failed = next == 0;
            break;
        }
        visited[next] = true;
        if (file.data()[next] != kTagDayEntry) {
            chain.failed = true;
            chain.notAnEntry = next;
            break;
        }
        if (RecordEnd(file, next, layout) == 0) {
            chain.pastEnd = true;
            break;
        }
        chain.entries.push_back(next);
        next = LinkOf(file, next);
    }
    chain.complete = i == count;
    chain.afterLast = next;
    // More entries than the file can hold, the next of them past its end.
    if (chain.complete && count < stated && next != 0 && uint64_t{next} + kDayEntryHeadSize > file.size())
        chain.pastEnd = true;
    return chain;
}

struct ListsFound
{
    bool wrongPlace = false;  // a reference names anything but the list the layout keeps there
    bool pastEnd = false;     // a list, or the entry's block list, reaches past the end of the file
};

// The lists of a layout file's day entry follow its block list one after another, in the block list's order: each
// reference must name its list there, carrying the reference's tag.
ListsFound CheckLayoutLists(const platform::ByteReader& file, uint32_t entry, uint32_t flags)
{
    ListsFound found;
    const uint64_t size = EntrySize(file, entry, true);
    if (size == 0) {
        found.pastEnd = true;
        return found;
    }
    uint64_t place = uint64_t{entry} + size;
    const uint64_t items = uint64_t{entry} + RecordEnd(file, entry, true);
    for (uint64_t item = items; file.data()[item] != kTagEnd; item += kEntrySize) {
        const uint8_t tag = file.data()[item];
        const size_t itemSize = DayBlockItemSize(tag, flags);
        if (itemSize == 0 || *file.le32(item + 1) != place) {
            found.wrongPlace = true;
            return found;
        }
        if (!file.contains(place, kBlockHeadSize)) {
            found.pastEnd = true;
            return found;
        }
        if (file.data()[place] != tag) {
            found.wrongPlace = true;
            return found;
        }
        place += kBlockHeadSize + uint64_t{*file.le32(place + 1)} * itemSize;
        if (place > file.size()) {
            found.pastEnd = true;
            return found;
        }
    }
    return found;
}

// How much of a day entry of the download's layout lies at `at`, by the block list after its long record: a list tag
// in each of its first five items and the end tag in the sixth. One item that carries another tag is damage to one
// list reference, not to the night.
enum class EntryShape
{
    None,      // no entry of the layout
    CutShort,  // an entry of the layout as far as the file goes, its block list reaching past its end
    Damaged,   // tag aside, the whole entry through its end item, one item of its block list carrying another tag
    Whole,     // tag aside, the whole entry through its end item
};

EntryShape ShapeOf(const platform::ByteReader& file, uint64_t at, uint32_t flags)
{
    if (!file.contains(at, kDayEntryHeadSize + kLongDayRecordSize))
        return EntryShape::None;
    const uint64_t list = at + kDayEntryHeadSize + kLongDayRecordSize;
    size_t inFile = 0;
    size_t otherTags = 0;
    for (; inFile <= kLayoutLists && file.contains(list + inFile * kEntrySize, 1); ++inFile) {
        const uint8_t tag = file.data()[list + inFile * kEntrySize];
        otherTags += inFile == kLayoutLists ? tag != kTagEnd : DayBlockItemSize(tag, flags) == 0;
    }
    const bool whole = file.contains(list, (kLayoutLists + 1) * kEntrySize);
    if (otherTags == 0)
        return whole ? EntryShape::Whole : EntryShape::CutShort;
    return otherTags == 1 && whole ? EntryShape::Damaged : EntryShape::None;
}

// A date of the calendar in the years a packed date holds.
bool IsRealDate(PackedDate date)
{
    return QDate(2000 + (date >> 9), (date >> 5) & 0x0F, date & 0x1F).isValid();
}

// A whole night entry of the layout found by its own bytes, whatever its link or its list references say: its exact
// tag, the long record's form word, a date of the calendar and the block list through its end item, at most one of
// its items damaged.
bool IsFoundEntry(const platform::ByteReader& file, uint64_t at, uint32_t flags)
{
    if (file.data()[at] != kTagDayEntry)
        return false;
    const EntryShape shape = ShapeOf(file, at, flags);
    return (shape == EntryShape::Whole || shape == EntryShape::Damaged) &&
           *file.le16(at + kDayEntryHeadSize) == kLongDayRecordSize &&
           IsRealDate(*file.le16(at + kDayEntryHeadSize + kDayDateAt));
}

// Every whole night entry of the layout in the file after its day list, in file order, wherever the chain, the
// lists or the bytes around it are damaged (list data that looks like an entry among them: WithoutListData).
std::vector<uint32_t> SearchEntries(const platform::ByteReader& file, uint32_t flags)
{
    std::vector<uint32_t> entries;
    const uint8_t* bytes = file.data();
    const uint8_t* end = bytes + file.size();
    for (const uint8_t* at = bytes + std::min<size_t>(kCardDayListAt + kDayListBlockSize, file.size()); at < end;
         ++at) {
        at = static_cast<const uint8_t*>(std::memchr(at, kTagDayEntry, static_cast<size_t>(end - at)));
        if (!at)
            break;
        if (IsFoundEntry(file, static_cast<uint64_t>(at - bytes), flags))
            entries.push_back(static_cast<uint32_t>(at - bytes));
    }
    return entries;
}

// Where the bytes of the layout's entry at `entry` end: past its lists where they follow its block list one after
// another, each carrying the tag its item names, up to a place where a next entry starts (`startsNext`); else, where
// a count or a list's tag is damaged and the lists cannot be sized, past its block list.
template <typename StartsNext>
uint64_t EntryBytesEnd(const platform::ByteReader& file, uint32_t entry, uint32_t flags, StartsNext startsNext)
{
    const uint64_t items = uint64_t{entry} + kDayEntryHeadSize + kLongDayRecordSize;
    const uint64_t blockListEnd = items + (kLayoutLists + 1) * kEntrySize;
    if (ShapeOf(file, entry, flags) != EntryShape::Whole)
        return blockListEnd;
    uint64_t place = blockListEnd;
    for (size_t item = 0; item < kLayoutLists; ++item) {
        const uint8_t tag = file.data()[items + item * kEntrySize];
        if (!file.contains(place, kBlockHeadSize) || file.data()[place] != tag)
            return blockListEnd;
        place += kBlockHeadSize + uint64_t{*file.le32(place + 1)} * DayBlockItemSize(tag, flags);
    }
    return place <= file.size() && startsNext(place) ? place : blockListEnd;
}

// The entries (in file order) less those the search found inside the bytes of an earlier entry, its lists included:
// list data that looks like an entry. An entry a link names (`named`, in file order) is never list data.
std::vector<uint32_t> WithoutListData(const platform::ByteReader& file, uint32_t flags,
                                      const std::vector<uint32_t>& entries, const std::vector<uint32_t>& named)
{
    std::vector<uint32_t> kept;
    uint64_t earlierEnd = 0;
    for (const uint32_t entry : entries) {
        if (entry < earlierEnd && !std::binary_search(named.begin(), named.end(), entry))
            continue;
        kept.push_back(entry);
        const uint64_t end = EntryBytesEnd(file, entry, flags, [&](uint64_t place) {
            return place == file.size() || place == LinkOf(file, entry) ||
                   std::binary_search(entries.begin(), entries.end(), place);
        });
        earlierEnd = std::max(earlierEnd, end);
    }
    return kept;
}

// The entries of a layout file whose chain failed: every whole night entry the search finds that is no list data,
// those the chain reached that are entries of the layout (also one cut short by the end of the file), the entry a
// link names whose own tag is damaged where its lists lie where the layout keeps them (the night is whole but for
// its tag), and on from the last of them as far as the links go forward.
void RecoverEntries(const platform::ByteReader& file, const Chain& chain, DayEntrySearch& found)
{
    const uint32_t flags = FormatFlags(kCardVersion, QString());
    std::vector<uint32_t> named;
    for (const uint32_t entry : chain.entries) {
        if (ShapeOf(file, entry, flags) != EntryShape::None)
            named.push_back(entry);
    }
    if (const uint32_t entry = chain.notAnEntry; entry != 0 && ShapeOf(file, entry, flags) == EntryShape::Whole) {
        const ListsFound lists = CheckLayoutLists(file, entry, flags);
        if (!lists.wrongPlace && !lists.pastEnd)
            named.push_back(entry);
    }
    std::sort(named.begin(), named.end());
    named.erase(std::unique(named.begin(), named.end()), named.end());
    std::vector<uint32_t> candidates = SearchEntries(file, flags);
    candidates.insert(candidates.end(), named.begin(), named.end());
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    std::vector<uint32_t> entries = WithoutListData(file, flags, candidates, named);
    found.pastEnd = false;
    for (uint32_t next = entries.empty() ? 0 : LinkOf(file, entries.back()); !entries.empty() && next > entries.back();
         next = LinkOf(file, next)) {
        // The last link names the end of the file, where the next entry would go.
        if (next < file.size() && file.data()[next] == kTagDayEntry && RecordEnd(file, next, true) == 0)
            found.pastEnd = true;
        if (next > file.size())
            found.pastEnd = true;
        // An entry the last link names inside the last entry's own bytes is list data.
        const uint64_t lastEnd = EntryBytesEnd(file, entries.back(), flags, [&](uint64_t place) {
            return place == file.size() || std::binary_search(candidates.begin(), candidates.end(), place);
        });
        if (!IsDayEntry(file, next, true) || ShapeOf(file, next, flags) == EntryShape::None || next < lastEnd)
            break;
        entries.push_back(next);
    }
    found.entries = std::move(entries);
}

// The running day's date where the layout keeps its block, when the block carries its tags and the date is one of
// the calendar; nothing otherwise.
std::optional<PackedDate> RunningDayDate(const platform::ByteReader& file)
{
    const std::optional<std::span<const uint8_t>> block = file.slice(kCardRunningDayAt, kRunningDayBlockSize);
    if (!block || (*block)[0] != kTagRunningDay || (*block)[1] != kTagDayHeader ||
        (*block)[kRunningDayStreamTagAt] != kTagEventStream)
        return std::nullopt;
    const PackedDate date = *file.le16(kCardRunningDayAt + kRunningDayDateAt);
    return IsRealDate(date) ? std::optional(date) : std::nullopt;
}

// Leaves out, as damage, the nights that cannot be placed: a date no calendar holds, or one after the running day's
// (the device's newest day, which no stored night follows). The running day's own date may be the damaged one: where
// as many nights lie after it as not, the nights are believed.
void LeaveOutUnplacedNights(const platform::ByteReader& file, DayEntrySearch& found)
{
    const auto dateOf = [&](uint32_t entry) { return *file.le16(size_t{entry} + kDayEntryHeadSize + kDayDateAt); };
    const std::optional<PackedDate> runningDay = RunningDayDate(file);
    const auto after = [&](uint32_t entry) { return runningDay && dateOf(entry) > *runningDay; };
    const auto real = [&](uint32_t entry) { return IsRealDate(dateOf(entry)); };
    const auto nightsAfter = std::count_if(found.entries.begin(), found.entries.end(),
                                           [&](uint32_t entry) { return real(entry) && after(entry); });
    const auto nightsBefore = std::count_if(found.entries.begin(), found.entries.end(),
                                            [&](uint32_t entry) { return real(entry) && !after(entry); });
    const bool runningDayBelieved = nightsAfter < nightsBefore;
    const auto unplaced = [&](uint32_t entry) { return !real(entry) || (runningDayBelieved && after(entry)); };
    const auto left = std::stable_partition(found.entries.begin(), found.entries.end(),
                                            [&](uint32_t entry) { return !unplaced(entry); });
    found.unplaced.assign(left, found.entries.end());
    found.entries.erase(left, found.entries.end());
    found.damaged = found.damaged || !found.unplaced.empty();
}

}  // namespace

DayEntrySearch FindDayEntries(std::span<const uint8_t> bytes)
{
    const platform::ByteReader file(bytes);
    DayEntrySearch found;
    const uint32_t list = file.le32(kUsrDayListOffset).value_or(0);
    // A file of the download's layout keeps its nights whatever became of its header.
    const bool layout = IsDownloadCardLayout(file);
    if (list < kUsrHeaderSize && !layout)
        return found;
    const bool listInFile = list >= kUsrHeaderSize && file.contains(list, kDayListBlockSize);
    const bool isList = listInFile && file.data()[list] == kTagDayList;
    Chain chain;
    chain.pastEnd = list >= kUsrHeaderSize && !listInFile;
    if (isList)
        chain = FollowChain(file, list, layout);
    found.entries = chain.entries;
    found.pastEnd = chain.pastEnd;
    if (layout) {
        // The chain went wrong, its count stops short of a further whole entry, or the file holds a whole night
        // entry the chain does not reach: damage. A chain that ends at the end of the file was cut short.
        const bool listDamaged = list != kCardDayListAt || (listInFile && !isList);
        const bool countShort = chain.complete && chain.afterLast < file.size() &&
                                (chain.entries.empty() || chain.afterLast > chain.entries.back()) &&
                                IsDayEntry(file, chain.afterLast, true);
        DayEntrySearch recovered;
        RecoverEntries(file, chain, recovered);
        std::vector<uint32_t> reached = chain.entries;
        std::sort(reached.begin(), reached.end());
        const bool beyondChain = !std::includes(reached.begin(), reached.end(), recovered.entries.begin(),
                                                recovered.entries.end());
        if (listDamaged || chain.failed || countShort || beyondChain) {
            found.entries = std::move(recovered.entries);
            found.pastEnd = recovered.pastEnd;
            found.damaged = true;
        }
    }
    if (layout) {
        const uint32_t flags = FormatFlags(kCardVersion, QString());
        for (const uint32_t entry : found.entries) {
            const ListsFound lists = CheckLayoutLists(file, entry, flags);
            const bool formDamaged = file.le16(size_t{entry} + kDayEntryHeadSize) != kLongDayRecordSize;
            found.damaged = found.damaged || lists.wrongPlace || formDamaged;
            found.pastEnd = found.pastEnd || lists.pastEnd;
        }
        LeaveOutUnplacedNights(file, found);
    }
    for (const uint32_t entry : found.entries)
        found.lastNight = std::max(found.lastNight, *file.le16(size_t{entry} + kDayEntryHeadSize + kDayDateAt));
    return found;
}

std::vector<UnreadNights> FindUnreadNights(std::span<const uint8_t> bytes)
{
    constexpr uint64_t kSmallestNight =
        kDayEntryHeadSize + kLongDayRecordSize + (kLayoutLists + 1) * kEntrySize + kLayoutLists * kBlockHeadSize;
    const platform::ByteReader file(bytes);
    if (!IsDownloadCardLayout(file))
        return {};
    const DayEntrySearch found = FindDayEntries(bytes);
    std::vector<uint32_t> nights = found.entries;
    nights.insert(nights.end(), found.unplaced.begin(), found.unplaced.end());
    std::sort(nights.begin(), nights.end());
    const uint32_t flags = FormatFlags(kCardVersion, QString());
    std::vector<UnreadNights> unread;
    std::vector<uint64_t> stretchSizes;
    uint64_t largestNight = 0;
    std::optional<uint32_t> before;
    std::optional<uint64_t> covered = kCardFirstNightAt;  // nothing where the last night's end is not known
    for (size_t index = 0; index <= nights.size(); ++index) {
        const std::optional<uint32_t> after =
            index < nights.size() ? std::optional(nights[index]) : std::nullopt;
        const uint64_t next = after ? *after : bytes.size();
        if (covered && next >= *covered + kSmallestNight) {
            unread.push_back({before, after});
            stretchSizes.push_back(next - *covered);
        }
        if (!after)
            break;
        const uint64_t blockListEnd =
            uint64_t{*after} + kDayEntryHeadSize + kLongDayRecordSize + (kLayoutLists + 1) * kEntrySize;
        const uint64_t end = EntryBytesEnd(file, *after, flags, [&](uint64_t place) { return place <= bytes.size(); });
        covered = end == blockListEnd ? std::nullopt : std::optional(end);
        if (covered)
            largestNight = std::max(largestNight, end - *after);
        before = after;
    }
    for (size_t index = 0; index < unread.size() && largestNight != 0; ++index)
        unread[index].nights = std::max<uint64_t>(1, stretchSizes[index] / largestNight);
    return unread;
}

size_t DayRecordSize(std::span<const uint8_t> file, uint32_t entry, bool downloadLayout)
{
    return RecordSize(platform::ByteReader(file), entry, downloadLayout);
}

}  // namespace VelkData
