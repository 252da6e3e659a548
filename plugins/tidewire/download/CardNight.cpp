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
    for (const uint32_t entry : VelkData::FindDayEntries(file).entries) {
        // The search finds entries whose record lies inside the file; a short record (another layout's) is taken
        // as far as it goes.
        std::array<uint8_t, kRecordSize> record{};
        const std::span<const uint8_t> bytes = file.subspan(size_t{entry} + cardfile::kDayEntryIndexAt);
        std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
        nights.push_back(CardNightOf(record));
    }
    return nights;
}

std::vector<CardNight> CardNightsHeld(const QString& path)
{
    const std::optional<std::vector<uint8_t>> bytes = platform::readWholeFile(path);
    return bytes ? CardNightsIn(*bytes) : std::vector<CardNight>{};
}

}  // namespace tidewire
