/*
 * Works out which nights a card file holds, compares them with others and checks that written
 * nights cover a damaged file's gaps. A night is an index record without its leading 2-byte form
 * word, taken either from the device's joined index entry or from a file's day entry as found by
 * FindDayEntries. CardNightsIn takes only the day entries the search placed, while
 * WholeCardNightsIn also takes the unplaced ones. CardNightsMissing and UnreadNightsAmong compare
 * nights by their record bytes and by their sequence numbers respectively.
 */
#include "download/CardNight.h"

#include <algorithm>
#include <optional>

#include "app/data/cardfiles/DayEntrySearch.h"
#include "download/CardFileLayout.h"
#include "platform/bytes/ByteFields.h"
#include "platform/files/WholeFile.h"

namespace tidewire {

namespace {

constexpr size_t kFormWordSize = 2;
constexpr size_t kRecordSize = kFormWordSize + std::tuple_size_v<decltype(CardNight::record)>;

// The night of the entry at `entry`, which the search found with its record inside the file; a short record
// (another layout's) is taken as far as it goes.
CardNight NightAt(std::span<const uint8_t> file, uint32_t entry)
{
    // Zero-filled, so a record cut short by the end of the file keeps zeros in its missing tail.
    std::array<uint8_t, kRecordSize> record{};
    const std::span<const uint8_t> bytes = file.subspan(size_t{entry} + cardfile::kDayEntryIndexAt);
    std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
    return CardNightOf(record);
}

}  // namespace

CardNight CardNightOf(std::span<const uint8_t, kRecordSize> indexEntry)
{
    CardNight night;
    // The first two bytes, the form word, are dropped; the rest becomes the night's record.
    std::copy(indexEntry.begin() + kFormWordSize, indexEntry.end(), night.record.begin());
    return night;
}

std::vector<CardNight> CardNightsIn(std::span<const uint8_t> file)
{
    std::vector<CardNight> nights;
    for (const uint32_t entry : VelkData::FindDayEntries(file).entries)
        nights.push_back(NightAt(file, entry));
    return nights;
}

std::vector<CardNight> WholeCardNightsIn(std::span<const uint8_t> file)
{
    const VelkData::DayEntrySearch found = VelkData::FindDayEntries(file);
    std::vector<CardNight> nights;
    for (const std::vector<uint32_t>* entries : {&found.entries, &found.unplaced}) {
        for (const uint32_t entry : *entries)
            nights.push_back(NightAt(file, entry));
    }
    return nights;
}

std::vector<CardNight> CardNightsMissing(std::span<const CardNight> held, std::span<const CardNight> written)
{
    // The first two record bytes are left out of the comparison, so a held night counts as written
    // when all its other bytes match.
    constexpr size_t kDateSize = 2;
    const auto sameNight = [](const CardNight& a, const CardNight& b) {
        return std::equal(a.record.begin() + kDateSize, a.record.end(), b.record.begin() + kDateSize);
    };
    std::vector<CardNight> missing;
    // Held order is kept, and each duplicate in held that is missing is listed again.
    for (const CardNight& night : held) {
        if (std::ranges::none_of(written, [&](const CardNight& kept) { return sameNight(night, kept); }))
            missing.push_back(night);
    }
    return missing;
}

bool UnreadNightsAmong(std::span<const uint8_t> damaged, std::span<const CardNight> written)
{
    using cardfile::kIndexSequenceAt;
    const platform::ByteReader file(damaged);
    const auto sequenceOf = [&](uint32_t entry) {
        return uint64_t{*file.le32(size_t{entry} + cardfile::kDayEntryIndexAt + kIndexSequenceAt)};
    };
    std::vector<uint64_t> held;
    for (const CardNight& night : written)
        held.push_back(*platform::ByteReader(night.record).le32(kIndexSequenceAt - kFormWordSize));
    // Every value of [from, to) is held, and there is one.
    const auto heldAll = [&](uint64_t from, uint64_t to) {
        for (uint64_t sequence = from; sequence < to; ++sequence) {
            if (std::ranges::find(held, sequence) == held.end())
                return false;
        }
        // An empty range does not count as covered.
        return from < to;
    };
    return std::ranges::all_of(VelkData::FindUnreadNights(damaged), [&](const VelkData::UnreadNights& stretch) {
        if (stretch.before && stretch.after)
            return heldAll(sequenceOf(*stretch.before) + 1, sequenceOf(*stretch.after));
        if (stretch.after) {
            const uint64_t after = sequenceOf(*stretch.after);
            // Counting back from the night after: 14 with 3 nights needs 11 to 13, and fewer
            // sequences than nights fails.
            return after >= stretch.nights && heldAll(after - stretch.nights, after);
        }
        if (stretch.before)
            return heldAll(sequenceOf(*stretch.before) + 1, sequenceOf(*stretch.before) + 1 + stretch.nights);
        // A stretch with no known neighbour can never be shown covered, so it makes the whole
        // answer false; with no stretches at all, the answer is true.
        return false;
    });
}

std::vector<CardNight> CardNightsHeld(const QString& path)
{
    const std::optional<std::vector<uint8_t>> bytes = platform::readWholeFile(path);
    // A file that cannot be read gives no nights, the same as an empty one.
    return bytes ? CardNightsIn(*bytes) : std::vector<CardNight>{};
}

}  // namespace tidewire
