#pragma once
// The device model shown for a user file: from a built-in table for the card layout, from the device-type
// list for later formats, none for the archive layout.
#include <QString>

#include <cstdint>
#include <string_view>

class CDeviceTypeList;

inline constexpr uint32_t kCardVersionMin = 0x15000001;
inline constexpr uint32_t kCardVersionMax = 0x20000000;

// The label for the fifth character of the serial number (8-bit text, up to its first NUL); empty for a
// character the table does not know or a serial number shorter than five characters.
QString GetModelLabel(std::string_view serialNumber);

// The model label of a file of format `version` (compared unsigned): empty below the card layout, the
// built-in label up to kCardVersionMax, above it the label the list gives for the serial number's first three
// characters (empty when the list does not know them).
QString DeviceTypeLabel(uint32_t version, std::string_view serialNumber, const CDeviceTypeList& deviceTypes);
