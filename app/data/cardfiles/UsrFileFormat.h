#pragma once
// Rules that follow from the user file's version word and device records: the model family, the format flags
// and the item size of each per-day block.
#include <cstddef>
#include <cstdint>
#include <optional>

#include <QString>

namespace VelkData {

// The model family text: for a version above 0x20000000 (taken as a signed number) "Kv2" when the extended
// device record exists, otherwise "special"; below, bits 12 to 14 of the model word as stored (little-endian):
// 1 "Kv1CPAP", 2 "Kv1Auto", 4 "Kv1BPAP", anything else (also no device record) "Kv1CPAP".
QString ModelFamilyText(uint32_t formatVersion, bool hasDeviceRecordEx, std::optional<uint16_t> modelWord);

// The format flags of a version word. Old formats (top byte neither 0x15 nor 0x20, or low 16 bits below 512):
// 1 when the low byte is 2, 2 when the second byte is 1. New formats: 7, and 8 as well when the low 16 bits
// are 0x200 or 0x301 and the model family is "Kv1Auto", "Kv1BPAP" or "Kv2".
uint32_t FormatFlags(uint32_t formatVersion, const QString& modelFamily);

// The size of one item of a per-day block, or 0 for a tag that is not one of 0x81 to 0x87.
size_t DayBlockItemSize(uint8_t tag, uint32_t formatFlags);

}  // namespace VelkData
