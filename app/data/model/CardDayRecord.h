#pragma once
// The fields of a card day record and the items of its per-day blocks, read with bounds checks: a field the
// record is too short for reads as its "none" value. All numbers little-endian.
#include <cstddef>
#include <cstdint>
#include <span>

#include "PackedDate.h"
#include "platform/bytes/ByteFields.h"

namespace VelkData {

// Offsets in the day record.
constexpr size_t kDayBlockListAtOffset = 0;  // 20: short form, 64: long form
constexpr size_t kDayDateOffset = 2;
constexpr size_t kDayFlagsOffset = 4;  // bit 0 set: day in use; clear: deleted
constexpr size_t kDayInitPressureOffset = 5;
constexpr size_t kDayMeanPressureOffset = 6;
constexpr size_t kDayP95PressureOffset = 7;
constexpr size_t kDayUseOffset = 10;  // u16 minutes of use
constexpr size_t kDayMeanPulseOffset = 12;
constexpr size_t kDayPressureSupportOffset = 13;
constexpr size_t kDayMinSpO2Offset = 14;
constexpr size_t kDayMeanSpO2Offset = 15;
constexpr size_t kDayODIOffset = 16;          // u16, tenths
constexpr size_t kDaySnoreIndexOffset = 18;   // u16
constexpr size_t kDayOximetryMinutesOffset = 26;  // u16, long form
constexpr size_t kDayMaxRespRateOffset = 32;
constexpr size_t kDayMeanRespRateOffset = 33;
constexpr size_t kDayIRateOffset = 34;
constexpr size_t kDayERateOffset = 35;
constexpr size_t kDayMaxTidalVolumeOffset = 36;   // u16
constexpr size_t kDayMeanTidalVolumeOffset = 38;  // u16
constexpr size_t kDayMaxMinuteVentOffset = 40;    // u16
constexpr size_t kDayMeanMinuteVentOffset = 42;   // u16

constexpr uint16_t kShortDayForm = 20;
constexpr uint16_t kLongDayForm = 64;
constexpr uint8_t kNoByteValue = 0xFF;
constexpr uint16_t kNoWordValue = 0xFFFF;
constexpr int kMinutesPerDay = 1440;

inline uint8_t DayByte(std::span<const uint8_t> day, size_t offset)
{
    return platform::ByteReader(day).u8(offset).value_or(kNoByteValue);
}

inline uint16_t DayWord(std::span<const uint8_t> day, size_t offset)
{
    return platform::ByteReader(day).le16(offset).value_or(kNoWordValue);
}

inline PackedDate DayDate(std::span<const uint8_t> day)
{
    return platform::ByteReader(day).le16(kDayDateOffset).value_or(0);
}

// Minutes of use; 0xFFFF when none are recorded.
inline uint16_t DayUse(std::span<const uint8_t> day)
{
    return DayWord(day, kDayUseOffset);
}

// Whether a day's minutes of use are recorded and more than none.
inline bool UseRecorded(uint16_t use)
{
    return use != 0 && use != kNoWordValue;
}

// Events per hour of use, in tenths and rounded; `use` in minutes, more than 0.
inline uint64_t EventIndexTenths(uint64_t events, uint64_t use)
{
    return (events * 600 + use / 2) / use;
}

inline bool IsLongDayRecord(std::span<const uint8_t> day)
{
    return DayWord(day, kDayBlockListAtOffset) == kLongDayForm && day.size() >= kLongDayForm;
}

// A per-day block as the user-file reader returns it: tag, item count (u32), items.
struct DayBlockItems
{
    std::span<const uint8_t> block;
    size_t itemSize;

    size_t count() const { return block.size() < 5 ? 0 : (block.size() - 5) / itemSize; }
    std::span<const uint8_t> item(size_t index) const { return block.subspan(5 + index * itemSize, itemSize); }
    // The u32 item count the block states (which the reader has checked against the file).
    uint32_t statedCount() const { return platform::ByteReader(block).le32(1).value_or(0); }
};

// Item sizes of the blocks whose items are read here.
constexpr size_t kPressureRunSize = 2;   // 0x81: pressure (half units), minutes
constexpr size_t kSeriesItemSize = 4;    // 0x82, 0x86: start minute (u16), value, minutes
constexpr size_t kEventItemSize = 3;     // 0x83, 0x84, 0x87: hour, minute, length

// The start minute of a series item.
inline int SeriesStartMinute(std::span<const uint8_t> item)
{
    return item[0] | item[1] << 8;
}

}  // namespace VelkData
