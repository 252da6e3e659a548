#include "app/data/cardfiles/DownloadCardLayout.h"

#include <algorithm>
#include <array>
#include <utility>

#include <QDate>

#include "app/data/cardfiles/UsrFileLayout.h"

namespace VelkData {

namespace {

// The years a packed date holds.
constexpr int kFirstYear = 2000;
constexpr int kLastYear = 2127;
// Of the tags the layout keeps at fixed places (the device and patient blocks, the directory, the day list and its
// first night), as many as no other file holds there by chance; a bad sector over the header and the device block,
// or over the patient block, leaves three or more.
constexpr std::ptrdiff_t kLayoutTagsNeeded = 3;

// A packed date in the header's form of a day.
uint32_t DayField(PackedDate date)
{
    return (2000u + (date >> 9)) << 16 | ((date >> 5) & 0x0Fu) << 8 | (date & 0x1Fu);
}

}  // namespace

bool HasDownloadCardHeader(const platform::ByteReader& file)
{
    const auto word = [&](size_t field) { return file.le32(field).value_or(0); };
    const uint32_t version = word(kUsrVersionOffset);
    return word(kCardMagicField) == kCardMagic && word(kCardSizeField) == kUsrHeaderSize &&
           version >= kCardLowestVersion && version < kCardVersionsAbove &&
           word(kUsrDeviceBlockOffset) == kCardDeviceAt && word(kUsrPatientBlockOffset) == kCardPatientAt &&
           word(kUsrDirectoryOffset) == kCardDirectoryAt;
}

bool IsDownloadCardLayout(const platform::ByteReader& file)
{
    if (HasDownloadCardHeader(file))
        return true;
    const std::array<std::pair<uint32_t, uint8_t>, 5> places{{{kCardDeviceAt, kTagDevice},
                                                              {kCardPatientAt, kTagPatient},
                                                              {kCardDirectoryAt, kTagDirectory},
                                                              {kCardDayListAt, kTagDayList},
                                                              {kCardFirstNightAt, kTagDayEntry}}};
    const auto tagged = std::count_if(places.begin(), places.end(),
                                      [&](const auto& place) { return file.u8(place.first) == place.second; });
    return tagged >= kLayoutTagsNeeded;
}

std::optional<uint32_t> FittingLastDay(uint32_t lastDay, PackedDate lastNight)
{
    const int year = static_cast<int>(lastDay >> 16);
    const bool date = QDate(year, (lastDay >> 8) & 0xFF, lastDay & 0xFF).isValid() && year >= kFirstYear &&
                      year <= kLastYear;
    if (!date || lastDay > LastDayInPlaceOf(lastNight))
        return std::nullopt;
    return lastDay;
}

uint32_t LastDayInPlaceOf(PackedDate lastNight)
{
    return lastNight == 0 ? kCardFixedLastDay : std::max(DayField(lastNight), kCardFixedLastDay);
}

}  // namespace VelkData
