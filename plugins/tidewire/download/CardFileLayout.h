#pragma once
// The card-layout user file as the second family's download writes it (all numbers little-endian, offsets
// absolute): the header, the device and patient blocks, the running day, the settings and usage records, the
// directory and the detail reservation at fixed offsets, then the day list and its day entries. The fixed places
// are those the card readers know the layout by (DownloadCardLayout.h).
#include <cstddef>
#include <cstdint>

#include "app/data/cardfiles/DownloadCardLayout.h"

namespace tidewire::cardfile {

inline constexpr uint32_t kMagic = VelkData::kCardMagic;
inline constexpr uint32_t kVersion = VelkData::kCardVersion;
// The lowest version of the card layout; versions from 0x16000000 on are not this layout.
inline constexpr uint32_t kLowestVersion = VelkData::kCardLowestVersion;
inline constexpr uint32_t kVersionsAbove = VelkData::kCardVersionsAbove;
inline constexpr uint32_t kNoStamp = 0xFFFFFFFF;
inline constexpr uint32_t kFixedLastDay = VelkData::kCardFixedLastDay;

inline constexpr size_t kHeaderSize = 44;
inline constexpr size_t kMagicField = 0;
inline constexpr size_t kVersionField = 4;
inline constexpr size_t kCreatedField = 8;
inline constexpr size_t kSizeField = 12;
inline constexpr size_t kDeviceField = 16;
inline constexpr size_t kDayListField = 20;
inline constexpr size_t kPatientField = 24;
inline constexpr size_t kRunningDayField = 28;
inline constexpr size_t kLastDayField = 32;
inline constexpr size_t kStampField = 36;
inline constexpr size_t kDirectoryField = 40;

inline constexpr uint32_t kDeviceAt = VelkData::kCardDeviceAt;
inline constexpr uint32_t kPatientAt = VelkData::kCardPatientAt;
inline constexpr uint32_t kRunningDayAt = VelkData::kCardRunningDayAt;
inline constexpr uint32_t kSettingsAt = VelkData::kCardSettingsAt;
inline constexpr uint32_t kUsageAt = VelkData::kCardUsageAt;
inline constexpr uint32_t kDirectoryAt = VelkData::kCardDirectoryAt;
inline constexpr uint32_t kDetailAt = VelkData::kCardDetailAt;
inline constexpr uint32_t kDayListAt = VelkData::kCardDayListAt;

inline constexpr size_t kSectorBlockSize = 513;  // tag and 512 bytes
inline constexpr size_t kRunningDayBlockSize = 7699;  // 0xF4, 0xD1, 16-byte entry, 0xD2, 7680-byte stream
inline constexpr size_t kRunningDayStreamTagAt = 18;
inline constexpr size_t kSettingsBlockSize = 67;  // tag, flag, 64 bytes, checksum
inline constexpr size_t kUsageBlockSize = 17;
inline constexpr size_t kDetailHeadSize = 11;  // tag, date, four 0xFF, count
inline constexpr size_t kDetailReserve = 0x100000;
inline constexpr size_t kDayListBlockSize = 9;  // tag, count, offset of the first day entry
inline constexpr size_t kDayEntrySize = 99;     // tag, next, 64-byte index entry, five block references, end
inline constexpr size_t kDayEntryIndexAt = 5;
inline constexpr size_t kIndexSequenceAt = 20;
inline constexpr size_t kIndexDateAt = 2;

inline constexpr uint8_t kTagDayList = 0xF1;
inline constexpr uint8_t kTagPatient = 0xF2;
inline constexpr uint8_t kTagDevice = 0xF3;
inline constexpr uint8_t kTagRunningDay = 0xF4;
inline constexpr uint8_t kTagDirectory = 0xF5;
inline constexpr uint8_t kTagSettings = 0xF7;
inline constexpr uint8_t kTagUsage = 0xF8;
inline constexpr uint8_t kTagDayEntry = 0xE1;
inline constexpr uint8_t kTagDayHeader = 0xD1;
inline constexpr uint8_t kTagSummaryStream = 0xD2;
inline constexpr uint8_t kTagDetail = 0xD3;
inline constexpr uint8_t kTagEnd = 0xFF;

}  // namespace tidewire::cardfile
