#pragma once
// The card layout of the user file as the second family's download writes it: the header names the device and
// patient blocks, the running day and the directory at fixed places, the directory names the settings, the usage
// record and the detail reservation at fixed places, and the day list follows the detail reservation, its day
// entries appended after it, each followed by its lists. A file of this layout is told by its header, or, where
// the header is damaged, by the blocks at the layout's fixed places; the readers then take a header field or a
// pointer that names anything but what the layout keeps there as damage, and read what the layout keeps.
#include <cstddef>
#include <cstdint>

#include <optional>

#include "PackedDate.h"
#include "platform/bytes/ByteFields.h"

namespace VelkData {

inline constexpr uint32_t kCardMagic = 0x83470153;
inline constexpr size_t kCardMagicField = 0;
inline constexpr size_t kCardSizeField = 12;
// The versions of the layout: from the lowest on, below the next top byte.
inline constexpr uint32_t kCardLowestVersion = 0x15000001;
inline constexpr uint32_t kCardVersionsAbove = 0x16000000;
// The version the download writes, and the one a file of the layout whose own version is damaged is read with.
inline constexpr uint32_t kCardVersion = 0x15000102;
// The last day the header keeps: the download writes it once and never changes it.
inline constexpr uint32_t kCardFixedLastDay = 0x07D60101;

inline constexpr uint32_t kCardDeviceAt = 44;
inline constexpr uint32_t kCardPatientAt = 557;
inline constexpr uint32_t kCardRunningDayAt = 1070;
inline constexpr uint32_t kCardSettingsAt = 8769;
inline constexpr uint32_t kCardUsageAt = 8836;
inline constexpr uint32_t kCardDirectoryAt = 8853;
inline constexpr uint32_t kCardDetailAt = 8870;
inline constexpr uint32_t kCardDayListAt = 1057457;
inline constexpr uint32_t kCardFirstNightAt = kCardDayListAt + 9;  // right after the day list block

// The header names the layout: magic, header size and a version of the layout; the device and patient blocks and
// the directory where the layout keeps them.
bool HasDownloadCardHeader(const platform::ByteReader& file);
// A file of the layout: its header names it, or, where the header is damaged (HasDownloadCardHeader is false), three
// of the device and patient blocks, the directory, the day list and its first night carry their tags at the
// layout's places.
bool IsDownloadCardLayout(const platform::ByteReader& file);

// The header's last day (year << 16 | month << 8 | day) when it fits the nights a file of the layout holds: a date
// of the years a packed date holds, not after both the last of them (0 for none) and the last day the download
// writes. Nothing where it is damaged.
std::optional<uint32_t> FittingLastDay(uint32_t lastDay, PackedDate lastNight);
// The last day a file of the layout whose own is damaged is read with: the later of its last night and the last
// day the download writes.
uint32_t LastDayInPlaceOf(PackedDate lastNight);

}  // namespace VelkData
