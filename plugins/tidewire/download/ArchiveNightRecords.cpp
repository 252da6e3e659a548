#include "download/ArchiveNightRecords.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

#include "app/data/archive/ArchiveHeader.h"
#include "app/data/archive/DayEntrySearch.h"
#include "platform/bytes/ByteFields.h"

namespace tidewire {

Archive::ArchiveOpenOptions EveryDay()
{
    Archive::ArchiveOpenOptions options;
    options.selectFrom = QDate(2000, 1, 1);
    options.selectTo = QDate(2127, 12, 31);
    return options;
}

NightRecord RecordOf(const Archive::ArchiveDay& night)
{
    NightRecord record = night.summary;
    record[Archive::kSummaryFlagsOffset] &= static_cast<uint8_t>(~Archive::kValidFlag);
    return record;
}

std::vector<NightRecord> StoredRecords(const Archive::ArchiveDayModel& days)
{
    std::vector<NightRecord> records;
    for (const Archive::ArchiveDay& day : days.Days())
        if (!day.runningDay)
            records.push_back(RecordOf(day));
    return records;
}

bool SameNightAnyDate(NightRecord a, NightRecord b)
{
    for (NightRecord* record : {&a, &b})
        std::fill_n(record->begin() + Archive::kSummaryDateOffset, 2, uint8_t{0});
    return a == b;
}

bool SameDate(const NightRecord& a, const NightRecord& b)
{
    return std::equal(a.begin() + Archive::kSummaryDateOffset, a.begin() + Archive::kSummaryDateOffset + 2,
                      b.begin() + Archive::kSummaryDateOffset);
}

namespace {

// The record of the day entry at `entry`, read as RecordOf reads a night's.
NightRecord RecordAt(const platform::ByteReader& file, uint32_t entry)
{
    NightRecord record{};
    std::copy_n(file.data() + entry + 5, record.size(), record.begin());
    record[Archive::kSummaryFlagsOffset] &= static_cast<uint8_t>(~Archive::kValidFlag);
    return record;
}

// The nights the damaged archive holds, each by its record at its entry: every day entry its open reads, also one it
// leaves out as it cannot place it, and every whole day entry it holds (also where the open refuses the file).
std::map<uint32_t, NightRecord> NightsOfDamaged(const std::vector<uint8_t>& bytes)
{
    std::map<uint32_t, NightRecord> byEntry;
    Archive::ArchiveOpenOptions everyEntry;
    everyEntry.everyEntry = true;
    Archive::ArchiveDayModel days;
    if (Archive::ReadArchive(Archive::FileImage::Copy(bytes), everyEntry, days, nullptr).ok())
        for (const Archive::ArchiveDay& day : days.Days())
            if (!day.runningDay)
                byEntry[day.entryOffset] = RecordOf(day);
    const platform::ByteReader file(bytes.data(), bytes.size());
    for (const uint32_t entry : Archive::FindWholeDayEntries(file))
        byEntry.try_emplace(entry, RecordAt(file, entry));
    return byEntry;
}

PackedDate DateOf(const NightRecord& record)
{
    return static_cast<PackedDate>(record[Archive::kSummaryDateOffset] | record[Archive::kSummaryDateOffset + 1] << 8);
}

// How many nights lie between two nights read, by their entry's tag and a date between theirs, whose entries were
// not read (damaged elsewhere, in their pointer list) and which `kept` does not hold under that date. Channel data
// seldom holds the tag followed, where the summary's date would be, by a date between two neighbouring nights'.
size_t NightsTaggedAndDatedButUnread(const platform::ByteReader& file, const std::map<uint32_t, NightRecord>& read,
                                     const std::vector<NightRecord>& kept)
{
    std::vector<PackedDate> lost;
    for (auto night = read.begin(); night != read.end() && std::next(night) != read.end(); ++night) {
        const auto next = std::next(night);
        const PackedDate after = DateOf(night->second);
        const PackedDate before = DateOf(next->second);
        for (size_t at = night->first + Archive::kEntryHeadSize; at < next->first; ++at) {
            const auto date = file.le16(at + 5 + Archive::kSummaryDateOffset);
            if (file.data()[at] != Archive::kDayEntryTag || !date || *date <= after || *date >= before ||
                std::ranges::find(lost, *date) != lost.end())
                continue;
            const bool keptThen = std::ranges::any_of(kept, [&](const NightRecord& k) { return DateOf(k) == *date; });
            if (!keptThen)
                lost.push_back(*date);
        }
    }
    return lost.size();
}

// How many nights the damaged archive held whose entries no reading of it found (their bytes destroyed) and the
// repaired archive `kept` does not hold, where the file bears it out twice: its day list counts more nights than were
// read, and the day list or a night read names a place where none was read. A single damaged count or link shows
// only one of the two, and leaves nothing out. A night at such a place is dated between the night that names it
// (none for the day list) and the next night read after it: a night `kept` holds there that was not read from the
// damaged file is one the device gave back. A place after the last night read tells nothing, as the device's later
// nights may be it.
size_t NightsUnreadAndNotGivenBack(const std::vector<uint8_t>& bytes, const std::map<uint32_t, NightRecord>& read,
                                   const std::vector<NightRecord>& kept)
{
    const platform::ByteReader file(bytes.data(), bytes.size());
    const std::optional<Archive::_ArchiveHeader> header = Archive::ReadHeader(bytes);
    const uint32_t dayList = header ? header->dayList : 0;
    const auto count = file.le32(size_t{dayList} + 1);
    const auto first = file.le32(size_t{dayList} + 5);
    if (dayList == 0 || file.u8(dayList) != Archive::kDayListTag || !count || !first || *count <= read.size())
        return 0;
    std::vector<PackedDate> readDates;
    for (const auto& [entry, record] : read)
        readDates.push_back(DateOf(record));
    // Each place named where no night was read, with the date of the night that names it (0: the day list).
    std::vector<std::pair<uint32_t, PackedDate>> unreadPlaces;
    if (*first != 0 && !read.contains(*first))
        unreadPlaces.emplace_back(*first, PackedDate{0});
    for (const auto& [entry, record] : read) {
        const auto link = file.le32(size_t{entry} + 1);
        if (link && *link > entry && !read.contains(*link))
            unreadPlaces.emplace_back(*link, DateOf(record));
    }
    std::vector<PackedDate> givenBack;
    bool unreadAmongNightsRead = false;
    for (const auto& [place, after] : unreadPlaces) {
        const auto next = read.upper_bound(place);
        if (next == read.end())
            continue;
        unreadAmongNightsRead = true;
        const PackedDate before = DateOf(next->second);
        for (const NightRecord& night : kept) {
            const PackedDate date = DateOf(night);
            if (date > after && date < before && std::ranges::find(readDates, date) == readDates.end() &&
                std::ranges::find(givenBack, date) == givenBack.end())
                givenBack.push_back(date);
        }
    }
    const size_t unread = *count - read.size();
    const size_t linked = unreadAmongNightsRead && unread > givenBack.size() ? unread - givenBack.size() : 0;
    return std::max(linked, std::min(unread, NightsTaggedAndDatedButUnread(file, read, kept)));
}

}  // namespace

bool LeavesDamagedNightsOut(const std::vector<uint8_t>& damaged, const std::vector<NightRecord>& device,
                            const std::vector<uint8_t>& repaired)
{
    Archive::ArchiveDayModel written;
    Archive::ReadArchive(Archive::FileImage::Copy(repaired), EveryDay(), written, nullptr);
    const std::vector<NightRecord> kept = StoredRecords(written);
    const std::map<uint32_t, NightRecord> held = NightsOfDamaged(damaged);
    const bool placedNightLeftOut = std::ranges::any_of(held, [&](const auto& night) {
        const bool suppliedByDevice = std::ranges::any_of(
            device, [&](const NightRecord& deviceNight) { return SameNightAnyDate(deviceNight, night.second); });
        return !suppliedByDevice && std::ranges::find(kept, night.second) == kept.end();
    });
    return placedNightLeftOut || NightsUnreadAndNotGivenBack(damaged, held, kept) > 0;
}

}  // namespace tidewire
