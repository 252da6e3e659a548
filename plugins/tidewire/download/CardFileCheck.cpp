#include "download/CardFileCheck.h"

#include <algorithm>
#include <unordered_set>

#include "app/data/cardfiles/DayEntrySearch.h"
#include "download/ArchiveDownload.h"
#include "download/CardFileLayout.h"
#include "download/CardImage.h"
#include "download/DownloadNames.h"
#include "download/UserFileIdentity.h"
#include "platform/bytes/ByteFields.h"

namespace tidewire {

namespace {

constexpr size_t kDirectoryEntrySize = 5;
constexpr size_t kLargestFile = 0x40000000;

bool TaggedBlock(const platform::ByteReader& file, uint32_t offset, uint8_t tag, size_t size)
{
    using namespace cardfile;
    return offset >= kHeaderSize && file.contains(offset, size) && file.u8(offset) == tag;
}

// The running day sits at its fixed place, or its room there is still empty.
bool RunningDayFits(const platform::ByteReader& file, uint32_t offset)
{
    using namespace cardfile;
    if (offset == kRunningDayAt)
        return TaggedBlock(file, offset, kTagRunningDay, kRunningDayBlockSize) &&
               file.u8(offset + 1) == kTagDayHeader && file.u8(offset + kRunningDayStreamTagAt) == kTagSummaryStream;
    if (offset != 0)
        return false;
    const auto room = file.slice(kRunningDayAt, kRunningDayBlockSize);
    return room && std::all_of(room->begin(), room->end(), [](uint8_t byte) { return byte == 0; });
}

// The directory's entries (tag, offset) up to its end tag; false when it runs off the file or lists a block
// that is not there.
bool ReadDirectory(const platform::ByteReader& file, CardFileFacts& facts)
{
    using namespace cardfile;
    for (size_t at = kDirectoryAt + 1;; at += kDirectoryEntrySize) {
        const std::optional<uint8_t> tag = file.u8(at);
        if (!tag)
            return false;
        if (*tag == kTagEnd)
            return true;
        const std::optional<uint32_t> offset = file.le32(at + 1);
        if (!offset)
            return false;
        const auto take = [&](std::optional<uint32_t>& place, size_t size) {
            if (place)
                return true;
            place = *offset;
            return TaggedBlock(file, *offset, *tag, size);
        };
        if (*tag == kTagSettings && !take(facts.settingsAt, kSettingsBlockSize))
            return false;
        if (*tag == kTagUsage && !take(facts.usageAt, kUsageBlockSize))
            return false;
        if (*tag == kTagDetail && !take(facts.detailAt, kDetailHeadSize + kDetailReserve))
            return false;
    }
}

// The day entry's five list blocks, each referenced in its place, carry their tag and lie wholly inside the file
// with all their items.
bool ListsInside(const platform::ByteReader& file, uint32_t entry)
{
    using namespace cardfile;
    size_t reference = size_t{entry} + kDayEntryIndexAt + kCardIndexEntrySize;
    for (size_t list = 0; list < kCardListTags.size(); ++list, reference += 5) {
        const std::optional<uint32_t> at = file.le32(reference + 1);
        if (file.u8(reference) != kCardListTags[list] || !at || !TaggedBlock(file, *at, kCardListTags[list], 5))
            return false;
        if (!file.contains(size_t{*at} + 5, size_t{*file.le32(size_t{*at} + 1)} * kCardListItemSizes[list]))
            return false;
    }
    return true;
}

// Follows the day entries from the day list block, at most its count, each wholly inside the file with its lists
// and visited once; the walk ends at the first step that is not such a day entry, so that days appended after
// the last one found never overlap a day cut short.
// Whether the day entry at `at`, or one of the lists it references, reaches past the end of the file.
bool EntryPastEnd(const platform::ByteReader& file, uint32_t at)
{
    using namespace cardfile;
    if (size_t{at} + kDayEntrySize > file.size())
        return true;
    if (file.u8(at) != kTagDayEntry)
        return false;
    size_t reference = size_t{at} + kDayEntryIndexAt + kCardIndexEntrySize;
    for (size_t list = 0; list < kCardListTags.size(); ++list, reference += 5) {
        const uint64_t listAt = *file.le32(reference + 1);
        if (listAt + 5 > file.size())
            return true;
        if (file.u8(listAt) == kCardListTags[list] &&
            listAt + 5 + uint64_t{*file.le32(listAt + 1)} * kCardListItemSizes[list] > file.size())
            return true;
    }
    return false;
}

// Visits the day entries the chain reaches, at most `count`; the offset of the step it stopped at, nothing when
// it went through the count.
template <typename Visit>
std::optional<uint32_t> WalkDayEntries(const platform::ByteReader& file, uint32_t count, uint32_t first,
                                       Visit visit)
{
    using namespace cardfile;
    std::unordered_set<uint32_t> visited;
    uint32_t at = first;
    const uint64_t most = std::min<uint64_t>(count, file.size() / kDayEntrySize);
    for (uint64_t step = 0; step < most; ++step) {
        if (!TaggedBlock(file, at, kTagDayEntry, kDayEntrySize) || !ListsInside(file, at) ||
            !visited.insert(at).second)
            return at;
        visit(at);
        at = *file.le32(at + 1);
    }
    return most < count ? std::optional<uint32_t>(at) : std::nullopt;
}

void WalkDayEntries(const platform::ByteReader& file, uint32_t count, uint32_t first, CardFileFacts& facts)
{
    using namespace cardfile;
    WalkDayEntries(file, count, first, [&](uint32_t at) {
        facts.lastDayEntry = at;
        ++facts.daysFound;
        facts.lastSequence = std::max(facts.lastSequence, *file.le32(at + kDayEntryIndexAt + kIndexSequenceAt));
        facts.nightDates.push_back(*file.le16(at + kDayEntryIndexAt + kIndexDateAt));
    });
}

// The header's day list block, when it is there whole.
std::optional<uint32_t> DayListOf(const platform::ByteReader& file)
{
    using namespace cardfile;
    const std::optional<uint32_t> dayList = file.le32(kDayListField);
    if (!dayList || *dayList < kDayListAt || !TaggedBlock(file, *dayList, kTagDayList, kDayListBlockSize))
        return std::nullopt;
    return dayList;
}

// What the card readers take as damage in a file of this layout that InspectCardFile does not refuse: a day list,
// first entry or link that names no whole day entry, a last day that does not fit the nights, a directory whose
// detail entry names another place.
bool NamesWrongPlaces(std::span<const uint8_t> bytes, const CardFileFacts& facts)
{
    using namespace cardfile;
    const VelkData::DayEntrySearch days = VelkData::FindDayEntries(bytes);
    const uint32_t lastDay = *platform::ByteReader(bytes).le32(kLastDayField);
    return days.damaged || days.pastEnd || !VelkData::FittingLastDay(lastDay, days.lastNight) ||
           facts.detailAt != kDetailAt;
}

}  // namespace

bool HasCardHeader(std::span<const uint8_t> bytes)
{
    using namespace cardfile;
    const platform::ByteReader file(bytes);
    if (!file.contains(0, kHeaderSize))
        return false;
    const uint32_t version = *file.le32(kVersionField);
    return *file.le32(kMagicField) == kMagic && *file.le32(kSizeField) == kHeaderSize && version >= kLowestVersion &&
           version < kVersionsAbove;
}

std::optional<CardFileFacts> InspectCardFile(std::span<const uint8_t> bytes)
{
    using namespace cardfile;
    const platform::ByteReader file(bytes);
    // Offsets in the file are 32-bit, and the update appends to it.
    if (!HasCardHeader(bytes) || file.size() > kLargestFile)
        return std::nullopt;
    const auto word = [&](size_t field) { return *file.le32(field); };
    if (word(kDirectoryField) != kDirectoryAt || !TaggedBlock(file, kDirectoryAt, kTagDirectory, 1) ||
        !RunningDayFits(file, word(kRunningDayField)))
        return std::nullopt;
    const std::optional<PackedDate> lastDate = PackedLastDay(word(kLastDayField));
    const std::optional<uint32_t> dayList = DayListOf(file);
    if (!lastDate || !dayList)
        return std::nullopt;
    CardFileFacts facts;
    facts.lastDate = *lastDate;
    facts.dayListAt = *dayList;
    if (!ReadDirectory(file, facts))
        return std::nullopt;
    WalkDayEntries(file, *file.le32(*dayList + 1), *file.le32(*dayList + 5), facts);
    return facts;
}

std::vector<uint32_t> WholeDayEntries(std::span<const uint8_t> bytes)
{
    using namespace cardfile;
    const platform::ByteReader file(bytes);
    std::vector<uint32_t> entries = VelkData::FindDayEntries(bytes).entries;
    std::erase_if(entries, [&](uint32_t at) {
        return !TaggedBlock(file, at, kTagDayEntry, kDayEntrySize) || !ListsInside(file, at);
    });
    return entries;
}

std::optional<CardDamage> FindCardDamage(std::span<const uint8_t> bytes)
{
    using namespace cardfile;
    if (!HasCardHeader(bytes))
        return std::nullopt;
    const platform::ByteReader file(bytes);
    const std::optional<CardFileFacts> facts = InspectCardFile(bytes);
    if (facts && !NamesWrongPlaces(bytes, *facts)) {
        // Whole but for its days: the chain stops short of its count where the next day reaches past the end.
        const uint32_t dayList = *file.le32(kDayListField);
        const std::optional<uint32_t> stop =
            WalkDayEntries(file, *file.le32(dayList + 1), *file.le32(dayList + 5), [](uint32_t) {});
        if (!stop || !EntryPastEnd(file, *stop))
            return std::nullopt;
    }
    return CardDamage{TaggedBlock(file, kDeviceAt, kTagDevice, kSectorBlockSize)};
}

bool IsSameCardDevice(const QString& path, std::string_view serial)
{
    const std::optional<UserFileBlocks> blocks = ReadUserFileBlocks(path);
    return blocks && blocks->device && DeviceSerial(*blocks->device) == serial.substr(0, serial.find('\0'));
}

}  // namespace tidewire
