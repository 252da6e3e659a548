#include "app/data/cardfiles/DownloadCardLayout.h"

#include <algorithm>

#include <QDate>

#include "app/data/cardfiles/UsrFileLayout.h"

namespace VelkData {

namespace {

// The years a packed date holds.
constexpr int kFirstYear = 2000;
constexpr int kLastYear = 2127;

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
    const auto tagged = [&](uint32_t at, uint8_t tag) { return file.u8(at) == tag; };
    return tagged(kCardDeviceAt, kTagDevice) && tagged(kCardPatientAt, kTagPatient) &&
           tagged(kCardDirectoryAt, kTagDirectory);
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
