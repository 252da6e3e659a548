#pragma once
// Fields of the patient and device records that the archive source shows (offsets in their records).
#include <cstddef>

namespace ArchivePatientFields {

constexpr size_t kNameOffset = 0;
constexpr size_t kNameLength = 32;
constexpr size_t kSexOffset = 32;
constexpr size_t kBirthYearOffset = 33;  // then month and day
constexpr size_t kHeightOffset = 36;
constexpr size_t kWeightOffset = 52;
constexpr size_t kNumberFieldLength = 16;
constexpr size_t kPhoneOffset = 68;
constexpr size_t kPhoneLength = 24;
constexpr size_t kAddressOffset = 92;
constexpr size_t kAddressLength = 256;
constexpr size_t kNoteOffset = 348;
constexpr size_t kNoteLength = 128;

constexpr size_t kSerialOffset = 8;
constexpr size_t kSerialLength = 24;
constexpr size_t kDeviceText0Offset = 0;
constexpr size_t kDeviceText32Offset = 32;
constexpr size_t kDeviceTextLength = 8;
constexpr size_t kModelWordOffset = 106;

}  // namespace ArchivePatientFields
