#include "download/CardNight.h"

#include <algorithm>
#include <optional>

#include "app/data/cardfiles/DayEntrySearch.h"
#include "download/CardFileLayout.h"
#include "platform/files/WholeFile.h"

namespace tidewire {

namespace {

constexpr size_t kFormWordSize = 2;
constexpr size_t kRecordSize = kFormWordSize + std::tuple_size_v<decltype(CardNight::record)>;

// The night of the entry at `entry`, which the search found with its record inside the file; a short record
// (another layout's) is taken as far as it goes.
CardNight NightAt(std::span<const uint8_t> file, uint32_t entry)
{
    std::array<uint8_t, kRecordSize> record{};
    const std::span<const uint8_t> bytes = file.subspan(size_t{entry} + cardfile::kDayEntryIndexAt);
    std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
    return CardNightOf(record);
}

}  // namespace

CardNight CardNightOf(std::span<const uint8_t, kRecordSize> indexEntry)
{
    CardNight night;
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
    constexpr size_t kDateSize = 2;
    const auto sameNight = [](const CardNight& a, const CardNight& b) {
        return std::equal(a.record.begin() + kDateSize, a.record.end(), b.record.begin() + kDateSize);
    };
    std::vector<CardNight> missing;
    for (const CardNight& night : held) {
        if (std::ranges::none_of(written, [&](const CardNight& kept) { return sameNight(night, kept); }))
            missing.push_back(night);
    }
    return missing;
}

std::vector<CardNight> CardNightsHeld(const QString& path)
{
    const std::optional<std::vector<uint8_t>> bytes = platform::readWholeFile(path);
    return bytes ? CardNightsIn(*bytes) : std::vector<CardNight>{};
}

}  // namespace tidewire
